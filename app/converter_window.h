#pragma once

#include <cstddef>
#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "platform/core/regional_settings.h"
#include "rates/amount.h"
#include "rates/shown_rates.h"

namespace kursy {

// One amount at the official rate of the table the main window shows: the currency list, the
// currency's amount and the rubles', each set from the other as it is typed, the rate line under
// them and the copy. It asks the bank nothing; it takes the table of each load that succeeds.
class ConverterWindow : public QWidget {
    Q_OBJECT
  public:
    ConverterWindow(const RegionalSettings& settings, ShownRates shown);

    // Chooses the index-th rate of the shown table and brings the window forward, the currency's
    // amount field focused.
    void Open(std::size_t index);
    // The table of the main window's new day. The chosen currency stays chosen; where the new
    // table lacks it, the fields are empty and the line says so.
    void Follow(ShownRates shown);
    // The copy line on the clipboard, as text alone; nothing while no amount has converted.
    void Copy();

    const ShownRates& Shown() const { return shown_; }

    // The parts, in tab order.
    QComboBox* CurrencyList;
    QLineEdit* AmountEdit;  // the currency's
    QLineEdit* RublesEdit;
    QLabel* ResultLine;  // the rate, or why there is no result
    QPushButton* CopyButton;

  private:
    enum class Side { Amount, Rubles };
    struct Result {
        Decimal amount;
        Decimal rubles;
    };

    void FillList();
    void TakeChoice(int item);
    void Convert();
    const ListedRate* Chosen() const;
    QString DayText() const;

    RegionalSettings settings_;
    ShownRates shown_;
    // The chosen currency where the shown table no longer lists it: the list's last item.
    std::optional<ListedRate> missing_;
    int chosen_ = -1;            // item of the list
    Side typed_ = Side::Amount;  // the field the other is set from
    bool filling_ = false;       // the list is being rebuilt: its signals are not the user's
    std::optional<Result> result_;
    QLabel* amountUnit_;
};

}  // namespace kursy
