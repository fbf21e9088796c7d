/*
 * Turns Qt's fatal start-up message into a one-line explanation with exit status 1, and holds Qt's
 * other messages until the watch ends. The constructor points the file-level watch pointer at its
 * State and installs HoldOrEnd as Qt's handler, keeping the previous one. HoldOrEnd either ends
 * the process or appends the message to State::held. The destructor restores the previous handler,
 * clears the pointer, and replays the held messages in arrival order.
 */
#include "app/platform_start.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

namespace kursy {
namespace {

// Null and empty are treated alike, so a variable that is exported but empty passes the choice on
// to the next cause.
bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// The value as the user typed it, with control bytes made harmless for the terminal.
std::string Shown(const char* value) {
    std::string shown(value);
    for (char& c : shown) {
        // The cast makes bytes 0x80 and above compare high, so UTF-8 names are kept while tabs,
        // newlines and DEL become '?'; for example "a\tb" shows as "a?b".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return shown;
}

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

}  // namespace

struct PlatformStartWatch::State {
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

namespace {

// Qt's handler is a plain function: it finds the one watch, around the one QApplication, here.
PlatformStartWatch::State* watch = nullptr;

// write() and _Exit end the process without running atexit handlers or static destructors, and
// without abort, so no core file is left.
[[noreturn]] void EndWithoutDisplay() {
    const std::string line = NoDisplayLine(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                           std::getenv("WAYLAND_DISPLAY")) +
                             "\n";
    // Nothing more can be done if standard error takes nothing; the status still tells.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    std::_Exit(1);
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) EndWithoutDisplay();
    watch->held.push_back({type, QString::fromUtf8(context.category), text});
}

}  // namespace

std::string NoDisplayLine(const char* qtPlatform, const char* x11Display,
                          const char* waylandDisplay) {
    std::string cause;
    if (IsSet(qtPlatform)) {
        cause = "платформа Qt «" + Shown(qtPlatform) + "» не запустилась";
    } else if (IsSet(x11Display)) {
        cause = "не удалось открыть дисплей «" + Shown(x11Display) + "»";
    } else if (IsSet(waylandDisplay)) {
        cause = "не удалось открыть дисплей Wayland «" + Shown(waylandDisplay) + "»";
    } else {
        cause = "нет дисплея: не заданы DISPLAY и WAYLAND_DISPLAY";
    }
    return "kursy: " + cause + "; курсы без окна покажет kursy-cli";
}

PlatformStartWatch::PlatformStartWatch() : state_(std::make_unique<State>()) {
    // Set before the handler is installed, so a message that arrives at once finds its state.
    watch = state_.get();
    state_->previous = qInstallMessageHandler(HoldOrEnd);
}

PlatformStartWatch::~PlatformStartWatch() {
    // Restored before the replay, so held messages reach the earlier handler instead of coming
    // back into HoldOrEnd.
    qInstallMessageHandler(state_->previous);
    watch = nullptr;
    for (const HeldMessage& message : state_->held) {
        const QByteArray category = message.category.toUtf8();
        // Only the category is rebuilt. The local QByteArray keeps its bytes alive through the
        // output call.
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

}  // namespace kursy
