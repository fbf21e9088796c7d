#include "rates/series_load_command.h"

#include "platform/core/ansi_string.h"
#include "rates/bank_id.h"
#include "rates/series_load.h"

namespace kursy {
namespace {

// Restores the cursor however the load ends.
class BusyCursor {
  public:
    explicit BusyCursor(IServices& services) : services_(services) {
        services_.SetCursor(crHourGlass);
    }
    ~BusyCursor() { services_.SetCursor(crDefault); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    IServices& services_;
};

}  // namespace

std::optional<CurrencySeries> LoadCurrencySeries(TNMHTTP& http, TXMLDocument& doc,
                                                 IServices& services,
                                                 const SeriesCurrency& currency, TDateTime from,
                                                 TDateTime to, const std::string& ratesHost) {
    const auto* code = std::get_if<std::string_view>(&currency);
    // No list holds a code that is not letters and digits: nothing to ask the bank.
    if (code && !IsBankIdText(*code)) {
        throw EUnknownCurrency("'" + std::string(*code) + "' is no currency code");
    }
    bool failed = false;
    std::optional<CurrencySeries> loaded;
    try {
        const BusyCursor busy(services);
        // The lists and the series spend one budget of exchanges.
        const TNMHTTP::LoadBudget budget(http);
        CurrencyItem item =
            code ? ResolveCurrency(http, doc, *code, ratesHost) : std::get<CurrencyItem>(currency);
        Series rates = LoadSeries(http, doc, item.Id, from, to, ratesHost);
        loaded = CurrencySeries{std::move(item), std::move(rates)};
    } catch (const EUnknownCurrency&) {
        throw;
    } catch (const EAborted&) {
        // Ended by the program itself: nobody is left to tell.
        return std::nullopt;
    } catch (...) {
        // The user sees one fixed message, never the cause.
        failed = true;
    }
    if (failed) services.ShowMessage(Ansi(kSeriesFailureMessage));
    return loaded;
}

}  // namespace kursy
