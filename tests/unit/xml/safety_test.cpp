#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "rates/daily_rates_document.h"
#include "tests/support/loopback_port.h"
#include "tests/support/stream_of.h"
#include "tests/support/temp_folder.h"

namespace kursy {
namespace {

// Accepts and closes every connection on 127.0.0.1 and counts them, so a fetch that should not
// happen shows and does not hang the load.
class LoopbackListener {
  public:
    // The accept thread starts only after fd_ and port_ are set, because Serve reads fd_ from that
    // new thread.
    LoopbackListener() {
        const test::LoopbackSocket listener = test::BindLoopback(8);
        fd_ = listener.fd;
        port_ = listener.Port();
        thread_ = std::thread([this] { Serve(); });
    }
    // Setting stop_ before join lets Serve leave its loop within one 20 ms poll timeout, and the
    // socket is closed only after the thread has ended.
    ~LoopbackListener() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return port_; }
    int Connections() const { return connections_; }

  private:
    // Polls with a 20 ms timeout instead of blocking in accept, so stop_ is rechecked regularly.
    // Each client is counted and closed at once, so a parser that connects gets a closed
    // connection rather than a wait.
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) == 1) {
                int client = accept(fd_, nullptr, nullptr);
                if (client >= 0) {
                    ++connections_;
                    close(client);
                }
            }
        }
    }

    int fd_ = -1;
    int port_ = 0;
    // Atomic because Serve writes these on the listener thread while the test thread reads them.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// Files a document might name, in a folder watched for any open or read.
class WatchedFolder {
  public:
    // Both files carry the marker LEAKED: secret.txt as raw text for entity and XInclude
    // references, and ext.dtd as a DTD declaring entity secret. The watch is added after the
    // writes, so setup does not count as a touch.
    WatchedFolder() {
        folder_.Write("secret.txt", "LEAKED");
        folder_.Write("ext.dtd", "<!ENTITY secret \"LEAKED\">");
        fd_ = inotify_init1(IN_NONBLOCK);
        if (fd_ < 0 || inotify_add_watch(fd_, folder_.Path().c_str(), IN_OPEN | IN_ACCESS) < 0) {
            ADD_FAILURE() << "no inotify watch";
        }
    }
    ~WatchedFolder() { close(fd_); }
    WatchedFolder(const WatchedFolder&) = delete;
    WatchedFolder& operator=(const WatchedFolder&) = delete;

    std::string Url(const char* file) const { return "file://" + (folder_.Path() / file).string(); }
    // Any queued open or read event makes read return a positive byte count; with no event the
    // nonblocking read returns -1, giving false.
    bool Touched() const {
        char buf[4096];
        return read(fd_, buf, sizeof buf) > 0;
    }

  private:
    test::TempFolder folder_;
    int fd_ = -1;
};

std::string Fill(std::string text, const std::string& dtd, const std::string& secret) {
    for (const auto& [key, value] : {std::pair{std::string("{dtd}"), dtd}, {"{secret}", secret}}) {
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key)) {
            text.replace(at, key.size(), value);
        }
    }
    return text;
}

struct ExternalCase {
    const char* name;
    const char* xml;  // {dtd} and {secret} stand for the URLs
};

// Lets gtest show a parameter by its name in failure output instead of dumping its bytes.
void PrintTo(const ExternalCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case reaches the secret a different way: a DTD that declares it, an inline external entity,
// a parameter entity pulling in the DTD, or XInclude. All keep one Valute with Value 1, so a load
// that resolves nothing still yields a readable rate.
const ExternalCase kExternal[] = {
    {"ExternalDtd",
     "<!DOCTYPE ValCurs SYSTEM \"{dtd}\">"
     "<ValCurs><Valute><Name>&secret;</Name><Value>1</Value></Valute></ValCurs>"},
    {"ExternalDtdWithPublicId",
     "<!DOCTYPE ValCurs PUBLIC \"-//Bank//Rates//EN\" \"{dtd}\">"
     "<ValCurs><Valute><Name>&secret;</Name><Value>1</Value></Valute></ValCurs>"},
    {"ExternalEntity",
     "<!DOCTYPE ValCurs [<!ENTITY secret SYSTEM \"{secret}\">]>"
     "<ValCurs><Valute><Name>&secret;</Name><Value>1</Value></Valute></ValCurs>"},
    {"ExternalParameterEntity",
     "<!DOCTYPE ValCurs [<!ENTITY % ext SYSTEM \"{dtd}\"> %ext;]>"
     "<ValCurs><Valute><Name>n</Name><Value>1</Value></Valute></ValCurs>"},
    {"XInclude",
     "<ValCurs xmlns:xi=\"http://www.w3.org/2001/XInclude\"><Valute><Name>"
     "<xi:include href=\"{secret}\" parse=\"text\"/></Name><Value>1</Value></Valute></ValCurs>"},
};

class ExternalReferences : public testing::TestWithParam<ExternalCase> {};

// RateField throwing EXMLDocError is accepted, because an unexpanded reference leaves Name without
// a single text node.
void ExpectLoadsWithoutTheSecret(const std::string& xml) {
    TXMLDocument doc;
    LoadRatesDocument(doc, StreamOf(xml));
    ASSERT_EQ(RateCount(doc), 1);
    EXPECT_EQ(RateField(doc, 0, "Value"), "1");
    try {
        EXPECT_EQ(RateField(doc, 0, "Name").find("LEAKED"), std::string::npos);
    } catch (const EXMLDocError&) {
        SUCCEED() << "a reference left unresolved is not a single text node: nothing was read";
    }
}

// Detection uses inotify on the folder, so even an open whose content never reaches the document
// fails the test.
TEST_P(ExternalReferences, NothingIsReadFromAFile) {
    WatchedFolder folder;
    ExpectLoadsWithoutTheSecret(
        Fill(GetParam().xml, folder.Url("ext.dtd"), folder.Url("secret.txt")));
    EXPECT_FALSE(folder.Touched());
}

// Any connection attempt counts, even one the listener closes immediately.
TEST_P(ExternalReferences, NothingIsFetchedFromTheNetwork) {
    LoopbackListener listener;
    const std::string base = "http://127.0.0.1:" + std::to_string(listener.Port());
    ExpectLoadsWithoutTheSecret(Fill(GetParam().xml, base + "/ext.dtd", base + "/secret.txt"));
    EXPECT_EQ(listener.Connections(), 0);
}

INSTANTIATE_TEST_SUITE_P(Documents, ExternalReferences, testing::ValuesIn(kExternal),
                         [](const testing::TestParamInfo<ExternalCase>& param) {
                             return std::string(param.param.name);
                         });

// ru_maxrss is a peak that only grows, so the difference shows how far this load raised the
// high-water mark; a load staying below an earlier peak shows zero.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Nine levels of ten references: a thousand million "lol"s if expanded.
std::string BillionLaughs(const std::string& use) {
    // lol1 holds ten references to lol0, lol2 ten to lol1, and so on up to lol9, the only one the
    // document uses.
    std::string dtd = "<!ENTITY lol0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        dtd += "<!ENTITY lol" + std::to_string(level) + " \"" +
               Repeat("&lol" + std::to_string(level - 1) + ";", 10) + "\">";
    }
    return "<!DOCTYPE ValCurs [" + dtd + "]>" + use;
}

// One 100 000-character entity used 20 000 times: 2 GB of text if expanded.
std::string QuadraticBlowup(const std::string& use) {
    return "<!DOCTYPE ValCurs [<!ENTITY big \"" + std::string(100000, 'x') + "\">]>" + use;
}

struct BombCase {
    const char* name;
    std::string xml;
};

void PrintTo(const BombCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BombCase> Bombs() {
    // 20 000 references of five characters each keep the input near 100 KB.
    const std::string manyBig = Repeat("&big;", 20000);
    return {
        {"BillionLaughsInText",
         BillionLaughs("<ValCurs><Valute><Name>&lol9;</Name></Valute></ValCurs>")},
        {"BillionLaughsInAttribute",
         BillionLaughs("<ValCurs a=\"&lol9;\"><Valute><Name>n</Name></Valute></ValCurs>")},
        {"QuadraticBlowupInText",
         QuadraticBlowup("<ValCurs><Valute><Name>" + manyBig + "</Name></Valute></ValCurs>")},
        {"QuadraticBlowupInAttribute",
         QuadraticBlowup("<ValCurs a=\"" + manyBig +
                         "\"><Valute><Name>n</Name></Valute></ValCurs>")},
    };
}

class EntityBombs : public testing::TestWithParam<BombCase> {};

// A load passes if Name keeps at most one character. A parse error passes if it leaves the
// document inactive. Either way, peak memory must rise by under 64 * 1024 kilobytes, far below
// what full expansion needs.
TEST_P(EntityBombs, NeitherExpandNorExhaustMemory) {
    const long before = PeakKilobytes();
    TXMLDocument doc;
    try {
        LoadRatesDocument(doc, StreamOf(GetParam().xml));
        ASSERT_EQ(RateCount(doc), 1);
        try {
            EXPECT_LE(RateField(doc, 0, "Name").size(), 1u);
        } catch (const EXMLDocError&) {
            SUCCEED() << "an unexpanded reference is not a single text node";
        }
    } catch (const EDOMParseError&) {
        EXPECT_FALSE(doc.Active());  // refused as an entity loop: fine too
    }
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
}

// Bombs() builds its strings when the suite is instantiated, since these cases hold std::string.
INSTANTIATE_TEST_SUITE_P(Documents, EntityBombs, testing::ValuesIn(Bombs()),
                         [](const testing::TestParamInfo<BombCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kursy
