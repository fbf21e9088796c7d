#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/http/http_errors.h"
#include "platform/http/response_reader.h"

// The first byte picks the sizes of the pieces the rest arrives in, as the network might cut it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = 1 + data[0] % 17;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    kursy::ResponseReader reader(4096);
    std::size_t fed = 0;
    try {
        for (std::size_t piece = step; fed < input.size() && !reader.Complete(); ++piece) {
            std::string_view bytes = input.substr(fed, piece % 23 + 1);
            reader.Feed(bytes);
            fed += bytes.size();
        }
        reader.Close();
    } catch (const kursy::ELimitExceeded&) {
        return 0;
    } catch (const kursy::EBadResponse&) {
        return 0;
    }

    // Nothing invented, nothing lost: the header and body are the bytes that came, in order,
    // short only of what follows a declared length.
    std::string joined = reader.Header() + reader.Body();
    if (input.substr(0, joined.size()) != joined) std::abort();
    if (!reader.DeclaredLength() && joined.size() != fed) std::abort();
    if (reader.DeclaredLength() && reader.Body().size() > *reader.DeclaredLength()) std::abort();
    if (reader.Status() < 0) std::abort();
    return 0;
}
