#pragma once

#include <string>
#include <vector>

#include <QAction>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include "app/converter_window.h"
#include "app/dynamics_windows.h"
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
    // The grid menu's "Динамика курса…"; Enter on the grid triggers it too.
    QAction* DynamicsAction;
    // The windows of currencies over time opened from the grid's rows.
    DynamicsWindows Dynamics;
    // The grid menu's "Пересчитать…"; Ctrl+K on the grid triggers it too.
    QAction* ConvertAction;
    // The converter beside the table while it is open; it closes with the window.
    QPointer<ConverterWindow> Converter;

    void FormCreate(QObject* Sender);
    void FormResize(QObject* Sender);
    void MonthCalendar1Click(QObject* Sender);
    // A double-click on a grid row, Enter or the menu item: the dynamics window of the row's
    // currency. The header row and a row with no currency open nothing.
    void StringGrid1OpenDynamics(int row);
    // The menu item or Ctrl+K: the converter, brought forward with the row's currency chosen.
    // The header row opens nothing.
    void StringGrid1OpenConverter(int row);

    // The window's creation in the window system, hidden: its first size event arrives here.
    void CreateHandle();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The constructor's steps, in their order.
    // The designed position and size where they fit the screen, else moved and shrunk into it.
    void PlaceOnScreen();
    void BuildPanel();
    void BuildCalendar();
    void BuildGrid();
    void BuildHeadline();
    void LayOutComponents();
    void BindHandlers();
    void BindDynamicsGestures();
    void BindConverterGestures();

    // Runs a handler; a failure that escapes it goes to the default error box.
    template <class Handler>
    void Dispatch(Handler&& handler);

    // Closes the window once no load runs any more, if that was asked while one ran.
    void CloseWhenAsked();
    // The grid row of the grid view's current cell, or -1.
    int CurrentGridRow() const;

    int loads_ = 0;  // runs of a load under way, nested ones included
    bool closeRequested_ = false;
    // The bank's ID of each rate row shown (empty where the row has none), from the last load
    // that succeeded; empty while none has.
    std::vector<std::string> rowIds_;
    TDateTime shownDay_;  // whose rates the grid shows
};

}  // namespace kursy
