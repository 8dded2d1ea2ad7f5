#pragma once

#include "utils/error.h"

#include <QCoreApplication>

#include <memory>
#include <typeinfo>

namespace tervalis {

// Slot of a process-wide single instance, reached through an accessor function
// (config(), theme_manager(), ...). The start-up routine installs the instances in a
// fixed order and removes them before the application object goes; tests install their
// own for the duration of a test with ScopedInstance.
template <typename T>
class SingleInstance {
public:
    static T& get()
    {
        if (!slot())
            throw Error(QCoreApplication::translate("Program", "%1 is not available yet")
                            .arg(QString::fromLatin1(typeid(T).name())));
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }
    static T* install(T* instance)
    {
        T* previous = slot();
        slot() = instance;
        return previous;
    }

private:
    static T*& slot()
    {
        static T* instance = nullptr;
        return instance;
    }
};

// Owns an instance and keeps it installed for its own lifetime; the previous one comes back after.
template <typename T>
class ScopedInstance {
public:
    explicit ScopedInstance(std::unique_ptr<T> instance)
        : owned_(std::move(instance)), previous_(SingleInstance<T>::install(owned_.get()))
    {
    }
    ~ScopedInstance() { SingleInstance<T>::install(previous_); }
    ScopedInstance(const ScopedInstance&) = delete;
    ScopedInstance& operator=(const ScopedInstance&) = delete;

    T& get() { return *owned_; }

private:
    std::unique_ptr<T> owned_;
    T* previous_;
};

}  // namespace tervalis
