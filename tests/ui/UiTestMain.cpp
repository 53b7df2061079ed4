// Runs every UI test class on the offscreen platform, each test with a
// settings folder of its own.
#include "UiTests.h"
#include "ui/Resources.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitLorvaneResources();
    int failures = 0;
    for (const auto& make : UiTestRegistry()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
