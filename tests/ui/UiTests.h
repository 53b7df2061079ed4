// Registry of the UI test classes run by UiTestMain.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

using UiTestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<UiTestFactory>& UiTestRegistry() {
    static std::vector<UiTestFactory> registry;
    return registry;
}

template <class T> struct SUiTestRegistration {
    SUiTestRegistration() { UiTestRegistry().push_back([] { return std::make_unique<T>(); }); }
};

#define REGISTER_UI_TEST(Class) static SUiTestRegistration<Class> s_registration##Class
