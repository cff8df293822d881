#pragma once

#include <juce_events/juce_events.h>

/** Holds the one `Value` of the process, made on first use. It is freed when the framework shuts down with the last
    plug-in instance, because images and typefaces must not outlive that as a plain static would. Message thread only.
 */
template <typename Value>
class UntilShutdown final : private juce::DeletedAtShutdown
{
public:
    template <typename Make>
    static Value& get (Make make)
    {
        if (instance == nullptr)
            instance = new UntilShutdown (make());

        return instance->value;
    }

private:
    explicit UntilShutdown (Value made) : value (std::move (made)) {}
    ~UntilShutdown() override { instance = nullptr; }

    static inline UntilShutdown* instance = nullptr;
    Value value;
};
