#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace kursy {

// Sees every left double-click of the application and reports those inside target's area,
// whichever child (or popup of a child) receives it. The target's own handling goes on.
class DoubleClickFilter : public QObject {
    Q_OBJECT
  public:
    explicit DoubleClickFilter(QWidget* target);
    ~DoubleClickFilter() override;

  signals:
    void DoubleClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Reaches(QObject* receiver) const;

    QPointer<QWidget> target_;
    // A double-click that a child ignores is sent again to its parents: count it once.
    quint64 lastTimestamp_ = 0;
    QPoint lastPosition_;
    bool seen_ = false;
};

}  // namespace kursy
