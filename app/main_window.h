#pragma once

#include <QFrame>
#include <QWidget>

#include "app/form_environment.h"
#include "platform/http/http_client.h"
#include "platform/ui/month_calendar_view.h"
#include "platform/ui/static_text_view.h"
#include "platform/ui/string_grid_view.h"
#include "platform/vcl/month_calendar.h"
#include "platform/vcl/services.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/string_grid.h"
#include "platform/xml/xml_document.h"

namespace kursy {

// The main window: a month calendar across the top, the headline under it, the rates grid
// filling the rest. Constructing it creates the components and runs FormCreate.
class TForm1 : public QWidget {
    Q_OBJECT

    FormEnvironment environment_;
    IServices& services_;

  public:
    TForm1(FormEnvironment environment, IServices& services, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The components, in their declaration order; a model and the view that draws it.
    QFrame* Panel1;
    TMonthCalendar MonthCalendar1;
    MonthCalendarView* MonthCalendar1View;
    TStringGrid StringGrid1;
    StringGridView* StringGrid1View;
    TNMHTTP NMHTTP1;
    TXMLDocument XMLDocument1;
    TStaticText StaticText1;
    StaticTextView* StaticText1View;

    void FormCreate(QObject* Sender);
    void FormResize(QObject* Sender);
    void MonthCalendar1Click(QObject* Sender);

    // The window's creation in the window system, hidden: its first size event arrives here.
    void CreateHandle();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The designed position and size where they fit the screen, else moved and shrunk into it.
    void PlaceOnScreen();

    // Runs a handler; a failure that escapes it goes to the default error box.
    template <class Handler>
    void Dispatch(Handler&& handler);

    int loads_ = 0;  // runs of the load command under way, nested ones included
    bool closeRequested_ = false;
};

}  // namespace kursy
