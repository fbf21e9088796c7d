/*
 * Converts one amount between a chosen currency and rubles at the rate of the table it holds, and
 * copies the result. The combo box lists the table's rates and, while missing_ is set, one more
 * item after them: the earlier choice that the new table lacks. Follow, Open and TakeChoice each
 * set chosen_ and then call Convert. Convert rebuilds the other field, the result line and result_
 * from scratch. FillList rebuilds the list with filling_ set so that the list's own signals are
 * ignored, and Copy uses only what the last successful Convert stored.
 */
#include "app/converter_window.h"

#include <utility>

#include <QAccessible>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QShortcut>

#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid_model.h"
#include "rates/amount_utf8.h"
#include "rates/conversion_lines.h"

namespace kursy {
namespace {

// A text from the network, cut where the grid cuts its cells.
AnsiString Cut(const AnsiString& text) {
    // The list items, the unit label, the rate line and the copy line all go through this cut, so
    // a code or name reads the same in each.
    return text.substr(0, StringGridModel::DrawnLength);
}

bool SameCurrency(const ListedRate& a, const ListedRate& b) {
    // Rates are matched by code; only when both codes are empty are they matched by name, so two
    // code-less rates with different names stay different currencies.
    return a.CharCode.empty() && b.CharCode.empty() ? a.Name == b.Name : a.CharCode == b.CharCode;
}

QLineEdit* AmountField(const QString& objectName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

}  // namespace

ConverterWindow::ConverterWindow(const RegionalSettings& settings, ShownRates shown)
    : CurrencyList(new QComboBox(this)),
      AmountEdit(AmountField(QStringLiteral("Amount"), this)),
      RublesEdit(AmountField(QStringLiteral("Rubles"), this)),
      ResultLine(new QLabel(this)),
      CopyButton(new QPushButton(QStringLiteral("Копировать"), this)),
      settings_(settings),
      amountUnit_(new QLabel(this)) {
    setObjectName(QStringLiteral("Converter"));
    setMinimumWidth(460);

    CurrencyList->setObjectName(QStringLiteral("Currency"));
    CurrencyList->setAccessibleName(QStringLiteral("Валюта"));
    CurrencyList->setMaxVisibleItems(20);
    RublesEdit->setAccessibleName(QStringLiteral("Сумма в рублях"));
    // Its accessible text is the text it shows, read out as it changes.
    ResultLine->setObjectName(QStringLiteral("Line"));
    ResultLine->setTextFormat(Qt::PlainText);
    ResultLine->setWordWrap(true);
    ResultLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ResultLine->setFocusPolicy(Qt::StrongFocus);
    CopyButton->setObjectName(QStringLiteral("Copy"));
    CopyButton->setAccessibleName(QStringLiteral("Копировать пересчёт в буфер обмена"));
    CopyButton->setAutoDefault(false);
    // It is enabled only after Convert produces a result, and disabled again at the start of each
    // Convert.
    CopyButton->setEnabled(false);

    auto* layout = new QGridLayout(this);
    const auto addRow = [&](int row, const QString& text, QWidget* field, QWidget* unit) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        layout->addWidget(label, row, 0);
        // A row without a unit label stretches its field over columns 1 and 2.
        layout->addWidget(field, row, 1, 1, unit == nullptr ? 2 : 1);
        if (unit != nullptr) layout->addWidget(unit, row, 2);
    };
    addRow(0, QStringLiteral("&Валюта:"), CurrencyList, nullptr);
    addRow(1, QStringLiteral("&Сумма:"), AmountEdit, amountUnit_);
    addRow(2, QStringLiteral("&Рубли:"), RublesEdit, new QLabel(QStringLiteral("руб."), this));
    layout->addWidget(ResultLine, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CopyButton);
    layout->addLayout(buttons, 4, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);

    setTabOrder(CurrencyList, AmountEdit);
    setTabOrder(AmountEdit, RublesEdit);
    setTabOrder(RublesEdit, ResultLine);
    setTabOrder(ResultLine, CopyButton);

    // Rebuilding the list also emits this signal; TakeChoice drops those emissions through
    // filling_.
    connect(CurrencyList, &QComboBox::currentIndexChanged, this, &ConverterWindow::TakeChoice);
    for (auto [edit, side] :
         {std::pair{AmountEdit, Side::Amount}, std::pair{RublesEdit, Side::Rubles}}) {
        connect(edit, &QLineEdit::textEdited, this, [this, side = side] {
            // textEdited comes only from the user's typing, not from setText, so Convert filling
            // in the other field does not call back here.
            typed_ = side;
            Convert();
        });
    }
    connect(CopyButton, &QPushButton::clicked, this, &ConverterWindow::Copy);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // chosen_ is still -1 here, so Follow sees no earlier choice and picks the first rate, or none
    // for an empty table.
    Follow(std::move(shown));
}

void ConverterWindow::Open(std::size_t index) {
    // An index outside the table keeps the current choice; the window is still brought forward.
    if (index < shown_.Rates.size()) {
        missing_.reset();
        chosen_ = static_cast<int>(index);
        FillList();
        Convert();
    }
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    AmountEdit->setFocus();
    AmountEdit->selectAll();
}

void ConverterWindow::Follow(ShownRates shown) {
    std::optional<ListedRate> was;
    // The rate is copied because the pointer points into the table that the next line replaces.
    if (const ListedRate* chosen = Chosen()) was = *chosen;
    shown_ = std::move(shown);
    missing_.reset();
    if (was) {
        chosen_ = -1;
        for (std::size_t i = 0; i < shown_.Rates.size() && chosen_ < 0; ++i) {
            if (SameCurrency(shown_.Rates[i], *was)) chosen_ = static_cast<int>(i);
        }
        if (chosen_ < 0) {
            // The lost currency becomes the item after the last rate. With 30 rates, it is item
            // 30, which Chosen maps back to missing_.
            missing_ = std::move(was);
            chosen_ = static_cast<int>(shown_.Rates.size());
            // The fields are emptied so that no amount stands next to a currency without a rate.
            AmountEdit->clear();
            RublesEdit->clear();
        }
    } else {
        chosen_ = shown_.Rates.empty() ? -1 : 0;
    }
    setWindowTitle(QStringLiteral("Пересчёт по курсу ЦБ на ") + DayText());
    setAccessibleName(windowTitle());
    FillList();
    Convert();
}

void ConverterWindow::Copy() {
    const ListedRate* chosen = Chosen();
    if (!result_ || chosen == nullptr) return;
    QGuiApplication::clipboard()->setText(
        ToQString(CopyLine(Cut(chosen->CharCode), result_->amount, result_->rubles,
                           DateToStr(shown_.Day, settings_))));
}

void ConverterWindow::FillList() {
    // clear() moves the index to -1 and addItem can move it to 0; each move emits
    // currentIndexChanged, which TakeChoice must not take as the user's choice.
    filling_ = true;
    CurrencyList->clear();
    const auto add = [this](const ListedRate& rate) {
        CurrencyList->addItem(ToQString(Cut(rate.CharCode)) + QStringLiteral(" — ") +
                              ToQString(Cut(rate.Name)));
    };
    for (const ListedRate& rate : shown_.Rates) add(rate);
    if (missing_) add(*missing_);
    // An index of -1, for an empty table, leaves the list with no current item.
    CurrencyList->setCurrentIndex(chosen_);
    filling_ = false;
}

void ConverterWindow::TakeChoice(int item) {
    // An item of -1 comes only from an emptied list.
    if (filling_ || item < 0) return;
    chosen_ = item;
    // Once another currency is chosen, the one missing from the table leaves the list.
    if (missing_ && item < static_cast<int>(shown_.Rates.size())) {
        missing_.reset();
        FillList();
    }
    Convert();
}

void ConverterWindow::Convert() {
    // result_ is cleared first, so Copy does nothing after any run that ends without a result.
    result_.reset();
    QLineEdit* from = typed_ == Side::Amount ? AmountEdit : RublesEdit;
    QLineEdit* to = typed_ == Side::Amount ? RublesEdit : AmountEdit;
    const ListedRate* chosen = Chosen();
    const QString code = chosen == nullptr ? QString() : ToQString(Cut(chosen->CharCode));
    amountUnit_->setText(code);
    AmountEdit->setAccessibleName(QStringLiteral("Сумма в ") + code);
    CopyButton->setEnabled(false);
    // Only the field being computed is cleared; the typed one keeps the user's text.
    to->clear();
    if (chosen == nullptr) {
        ResultLine->setText({});
        return;
    }
    // missing_ is told apart by address, because its code can equal a listed one only through
    // SameCurrency's rules.
    if (missing_ && chosen == &*missing_) {
        ResultLine->setText(QStringLiteral("Курса ") + code + QStringLiteral(" на ") + DayText() +
                            QStringLiteral(" нет"));
        return;
    }
    const std::optional<ConversionRate> rate = ReadConversionRate(*chosen);
    if (!rate) {
        ResultLine->setText(QStringLiteral("Курс ") + code + QStringLiteral(" на ") + DayText() +
                            QStringLiteral(" не читается"));
        return;
    }
    const QString rateLine = ToQString(RateLine(Cut(chosen->CharCode), *rate));
    try {
        const Decimal typed = ReadAmountUtf8(from->text().toStdString());
        // Both sides start as the typed value; the branch below replaces only the computed side.
        Result result{typed, typed};
        if (typed_ == Side::Amount)
            result.rubles = ToRubles(typed, rate->Value, rate->Nominal);
        else
            result.amount = FromRubles(typed, rate->Value, rate->Nominal);
        to->setText(ToQString(MoneyText(typed_ == Side::Amount ? result.rubles : result.amount)));
        result_ = result;
        CopyButton->setEnabled(true);
        ResultLine->setText(rateLine);
    } catch (const EAmountInvalid& fault) {
        // An empty field is no fault: the line shows the rate.
        if (fault.Fault == AmountFault::Empty) {
            ResultLine->setText(rateLine);
            return;
        }
        const QString field = typed_ == Side::Amount ? QStringLiteral("Сумма в ") + code
                                                     : QStringLiteral("Сумма в рублях");
        ResultLine->setText(field + QStringLiteral(": ") + ToQString(AmountFaultText(fault.Fault)));
    }
}

const ListedRate* ConverterWindow::Chosen() const {
    // Items 0 to size-1 are the table's rates, item size is missing_ when it is set, and anything
    // else is no currency.
    if (chosen_ < 0) return nullptr;
    const auto item = static_cast<std::size_t>(chosen_);
    if (item < shown_.Rates.size()) return &shown_.Rates[item];
    if (missing_ && item == shown_.Rates.size()) return &*missing_;
    return nullptr;
}

QString ConverterWindow::DayText() const {
    // The day is written in the user's short date format, as in the copy line.
    return ToQString(DateToStr(shown_.Day, settings_));
}

}  // namespace kursy
