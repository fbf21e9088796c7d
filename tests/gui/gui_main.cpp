#include <gtest/gtest.h>

#include <QApplication>

// The widgets need one QApplication for the whole run. Without a display the offscreen platform
// stands in, also when CTest lists the cases, with a desktop's screen of 1280 × 1024.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KURSY_DESKTOP_SCREEN);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
