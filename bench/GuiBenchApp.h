// The desktop program's application object as a bench starts it: on the
// offscreen platform unless another is asked for, with its resources, and
// with message boxes printed on standard error instead of shown (a bench
// has nobody to answer them).
#pragma once

#include "ui/MessageBox.h"
#include "ui/Resources.h"

#include <QApplication>

#include <cstdio>

class CGuiBenchApp {
  public:
    explicit CGuiBenchApp(char** argv) : m_app((UseOffscreenUnlessAsked(), m_nArgc), argv) {
        InitLorvaneResources();
        SetMessageBoxHook([](const QString& text, EMessageIcon) {
            std::fprintf(stderr, "message box: %s\n", qPrintable(text));
        });
    }

  private:
    static void UseOffscreenUnlessAsked() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    int m_nArgc = 1; // QApplication keeps a reference to it
    QApplication m_app;
};
