#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "app/qt_date_format.h"
#include "tests/gui/dynamics_support.h"

namespace kursy::test {
namespace {

Reply Year() {
    return Reply::Ok(
        SeriesDocument("R01235", "13.12.2025", "13.12.2026",
                       {{"16.12.2025", "1", "78,1000"}, {"12.12.2026", "1", "104,2000"}}));
}

// USD from the first day: 125,26 old rubles (0,12526 new ones), up to 120.
const std::vector<SeriesRow> kAllTime = {{"01.07.1992", "1", "125,2600"},
                                         {"04.01.2000", "1", "27,0000"},
                                         {"12.12.2026", "1", "120,0000"}};

// A window opened on the year, then showing the period given.
struct ChartUnderTest {
    ChartUnderTest(const char* from, const char* to, const std::vector<SeriesRow>& rows)
        : t({Year(), Reply::Ok(SeriesDocument("R01235", from, to, rows))}) {
        opened =
            t.Open() && t.window->LoadPeriod(StrToDate(Ansi(from), RegionalSettings::Russian()),
                                             StrToDate(Ansi(to), RegionalSettings::Russian()));
    }

    DynamicsUnderTest t;
    bool opened = false;
};

// The date axis's labels and whether each sits on the day it names, in the format given.
std::vector<QString> DayLabels(const SeriesChartView& chart, const QString& format) {
    std::vector<QString> labels;
    for (const QString& label : chart.DayAxis()->categoriesLabels()) {
        const QDate day = QDate::fromString(label, format);
        EXPECT_TRUE(day.isValid()) << label.toStdString();
        EXPECT_EQ(chart.DayAxis()->endValue(label), SeriesChartView::AxisValue(FromQDate(day)))
            << label.toStdString();
        labels.push_back(label);
    }
    return labels;
}

// Positive rates from their first day: the axis starts at zero, not below, and ends on a round
// number just above the highest; the years are marked on their first days.
TEST(DynamicsChart, AllTimeAxesStartAtZeroAndMarkYears) {
    ChartUnderTest c("01.07.1992", "13.12.2026", kAllTime);
    ASSERT_TRUE(c.opened);
    const SeriesChartView& chart = *c.t.window->Chart;
    EXPECT_EQ(chart.RateAxis()->min(), 0);
    EXPECT_EQ(chart.RateAxis()->max(), 125);
    EXPECT_EQ(chart.RateAxis()->tickCount(), 6);
    EXPECT_EQ(chart.RateAxis()->labelFormat(), QStringLiteral("%.0f"));
    const std::vector<QString> labels = DayLabels(chart, QStringLiteral("dd.MM.yyyy"));
    EXPECT_GE(labels.size(), 3u);
    for (const QString& label : labels)
        EXPECT_TRUE(label.startsWith(QStringLiteral("01.01."))) << label.toStdString();
}

// One rate all month: a narrow band of round ticks around it; the weeks marked on Mondays.
TEST(DynamicsChart, FlatMonthGetsABandAroundItsRate) {
    ChartUnderTest c("13.11.2026", "13.12.2026", {{"14.11.2026", "1", "100,0000"}});
    ASSERT_TRUE(c.opened);
    const SeriesChartView& chart = *c.t.window->Chart;
    EXPECT_EQ(chart.RateAxis()->min(), 99);
    EXPECT_EQ(chart.RateAxis()->max(), 101);
    EXPECT_EQ(chart.RateAxis()->tickCount(), 5);
    EXPECT_EQ(chart.RateAxis()->labelFormat(), QStringLiteral("%.1f"));
    EXPECT_EQ(DayLabels(chart, QStringLiteral("dd.MM.yyyy")),
              (std::vector<QString>{QStringLiteral("16.11.2026"), QStringLiteral("23.11.2026"),
                                    QStringLiteral("30.11.2026"), QStringLiteral("07.12.2026")}));
}

// A year is marked on month starts in the user's format, as many as the width has room for.
TEST(DynamicsChart, YearMarksMonthStartsAsTheWidthAllows) {
    const RegionalSettings us{"MM/dd/yyyy", '/'};
    DynamicsUnderTest t({Year()}, "R01235", us);
    ASSERT_TRUE(t.Open());
    DynamicsWindow& w = *t.window;
    const QString format = QStringLiteral("MM/dd/yyyy");
    const std::vector<QString> wide = DayLabels(*w.Chart, format);
    ASSERT_GE(wide.size(), 4u);
    for (const QString& label : wide)
        EXPECT_EQ(label.mid(2, 4), QStringLiteral("/01/")) << label.toStdString();

    w.resize(560, w.height());
    ASSERT_TRUE(WaitUntil([&] { return DayLabels(*w.Chart, format).size() < wide.size(); }));
    for (const QString& label : DayLabels(*w.Chart, format))
        EXPECT_EQ(label.mid(2, 4), QStringLiteral("/01/")) << label.toStdString();
}

// A paint device that keeps the text drawn on it, line by line (by baseline, left to right: Qt
// draws a line in pieces of one script each), and counts the images drawn.
class TextRecorder : public QPaintDevice {
  public:
    QStringList Lines() const {
        QStringList lines;
        for (const auto& [y, pieces] : pieces_) {
            QString line;
            for (const auto& [x, text] : pieces) line += text;
            lines << line;
        }
        return lines;
    }
    int images = 0;

    QPaintEngine* paintEngine() const override { return &engine_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
                return 2000;
            case PdmWidthMM:
            case PdmHeightMM:
                return 529;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 1 << 24;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            // Qt 6.8 asks for the ratio as a double in two halves.
            case PdmDevicePixelRatioF_EncodedA:
            case PdmDevicePixelRatioF_EncodedB:
                return encodeMetricF(metric, 1.0);
#endif
            default:
                return QPaintDevice::metric(metric);
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        explicit Engine(TextRecorder& device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++device_.images; }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            device_.pieces_[at.y()][at.x()] = item.text();
        }
        Type type() const override { return User; }

      private:
        TextRecorder& device_;
    };

    std::map<qreal, std::map<qreal, QString>> pieces_;
    mutable Engine engine_{*this};
};

QStringList Painted(SeriesChartView& chart, const QStringList& caption) {
    TextRecorder device;
    QPainter painter(&device);
    chart.PaintPicture(painter, caption, chart.grab());
    painter.end();
    EXPECT_EQ(device.images, 1);
    return device.Lines();
}

// The picture names what it shows: the currency and period, the unit, and 1998 where spanned.
TEST(DynamicsChart, PictureCarriesTitleUnitAndNote) {
    ChartUnderTest c("25.12.1997", "15.01.1998",
                     {{"29.12.1997", "1", "5960,0000"}, {"10.01.1998", "10", "60,0000"}});
    ASSERT_TRUE(c.opened);
    DynamicsWindow& w = *c.t.window;
    const QStringList caption = {
        QStringLiteral("Доллар США (USD), 25.12.1997 — 15.01.1998"),
        QStringLiteral("руб. за 10 USD"),
        QStringLiteral("до 1998 г. — в деноминированных рублях (1000 : 1)")};
    EXPECT_EQ(w.PictureCaption(), caption);
    EXPECT_EQ(Painted(*w.Chart, w.PictureCaption()), caption);
}

TEST(DynamicsChart, PictureAfter1998HasNoNote) {
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    const QStringList caption = {QStringLiteral("Доллар США (USD), 13.12.2025 — 13.12.2026"),
                                 QStringLiteral("руб. за 1 USD")};
    EXPECT_EQ(t.window->PictureCaption(), caption);
    EXPECT_EQ(Painted(*t.window->Chart, caption), caption);
}

// Sets or clears a variable of the environment for as long as it lives.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A home folder of the test's own, with no desktop settings in it.
struct Home {
    TempFolder folder;
    ScopedVariable home{"HOME", folder.Path().c_str()};
    ScopedVariable config{"XDG_CONFIG_HOME", nullptr};

    QString Path(const char* name = nullptr) const {
        return QString::fromStdString(name ? (folder.Path() / name).string()
                                           : folder.Path().string());
    }
};

// What the save dialog offered before it was answered with path.
struct Offered {
    QString folder;
    QString name;
};

Offered SaveThroughTheDialog(DynamicsWindow& w, const QString& path) {
    Offered offered;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        answer.stop();
        offered.folder = dialog->directory().absolutePath();
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            offered.name = name->text();
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    answer.start();
    QTest::mouseClick(w.SaveButton, Qt::LeftButton);
    return offered;
}

// The saved PNG: the caption's band on top, then the chart as it is drawn in the window.
TEST(DynamicsChart, SavedPngHoldsTheCaptionAboveTheChart) {
    Home home;
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    DynamicsWindow& w = *t.window;
    const Offered offered = SaveThroughTheDialog(w, home.Path("chart.png"));
    EXPECT_EQ(offered.name, QStringLiteral("kursy-USD-2025-12-13-2026-12-13.png"));
    EXPECT_TRUE(t.services.Boxes().empty());

    QImage saved;
    ASSERT_TRUE(saved.load(home.Path("chart.png"), "PNG"));
    EXPECT_EQ(saved.text(QStringLiteral("Title")),
              QStringLiteral("Доллар США (USD), 13.12.2025 — 13.12.2026"));
    const qreal ratio = w.Chart->devicePixelRatioF();
    const int band = qRound(w.Chart->CaptionHeight(w.PictureCaption()) * ratio);
    const QImage chart = w.Chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), QSize(chart.width(), band + chart.height()));
    EXPECT_EQ(
        saved.copy(0, band, chart.width(), chart.height()).convertToFormat(QImage::Format_RGB32),
        chart);
    int dark = 0;
    const QImage top = saved.copy(0, 0, saved.width(), band);
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x) dark += qGray(top.pixel(x, y)) < 96 ? 1 : 0;
    EXPECT_GT(dark, 100) << "no text in the caption's band";
}

// A name typed without a suffix is saved as PNG under that name with ".png".
TEST(DynamicsChart, NameWithoutSuffixGetsPng) {
    Home home;
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    SaveThroughTheDialog(*t.window, home.Path("chart"));
    EXPECT_TRUE(std::filesystem::exists(home.folder.Path() / "chart.png"));
    EXPECT_FALSE(std::filesystem::exists(home.folder.Path() / "chart"));
    QImage saved;
    EXPECT_TRUE(saved.load(home.Path("chart.png"), "PNG"));
}

// The dialog starts in the user's pictures, or at home without them; then wherever the last chart
// was saved, in every window of the program.
TEST(DynamicsChart, DialogStartsInPicturesThenWhereTheLastChartWent) {
    Home home;
    DynamicsUnderTest t({Year()});
    ASSERT_TRUE(t.Open());
    DynamicsWindow& w = *t.window;
    EXPECT_EQ(w.ChartFolder(), home.Path());
    std::filesystem::create_directory(home.folder.Path() / "Pictures");
    std::filesystem::create_directory(home.folder.Path() / "reports");
    EXPECT_EQ(SaveThroughTheDialog(w, home.Path("reports/1.png")).folder, home.Path("Pictures"));
    EXPECT_EQ(SaveThroughTheDialog(w, home.Path("reports/2.png")).folder, home.Path("reports"));

    QString lastFolder;
    DynamicsUnderTest other({Year()}, "R01239");
    w.ShareChartFolder(lastFolder);
    other.window->ShareChartFolder(lastFolder);
    SaveThroughTheDialog(w, home.Path("usd.png"));
    EXPECT_EQ(other.window->ChartFolder(), home.Path());
}

}  // namespace
}  // namespace kursy::test
