#pragma once

#include "editor/common/Layout.h"
#include "editor/meters/Goniometer.h"
#include "editor/meters/LimitLamps.h"
#include "editor/meters/ModulationMeter.h"
#include "editor/meters/SagMeter.h"
#include "editor/meters/ToleranceFace.h"
#include "editor/meters/VuBridge.h"

#include <optional>

class PluginProcessor;
struct Artwork;

/** The window's seven meters, and the one place that ties their getters to the processor. Not a component: the
    meters are children of the window itself, and every point here is in the window's pixels. Message thread only. */
class MeterPanel
{
public:
    explicit MeterPanel (PluginProcessor&);

    /** Call before adding the rotator switch, which lies over a corner of the VU bridge. */
    void addTo (juce::Component& window);

    /** Gives every meter its filmstrips; without this they keep their drawn looks. */
    void loadArtwork (const Artwork&);

    /** Places the meters for the size that the window has now. */
    void layOut (const layout::Window&);

    /** Reads the processor and moves every meter on by one tick of the window. */
    void tick();

    void setMono (bool isMono);

    /** Shows the processor's scope view at once, ahead of the next tick. */
    void followScopeView();

    /** The dials and the scope let the mouse through, so juce::Component::getComponentAt() misses them. This finds
        them by their bounds; null when there is none. */
    juce::Component* clickThroughMeterAt (juce::Point<int>) const;

    /** What `component` says about a point, even when that is nothing, if it is a meter with texts of its own.
        The others, the two faces and the sag gauge, carry their help key as their component name. */
    std::optional<juce::String> helpAt (const juce::Component& component, juce::Point<int>) const;

    /** True inside the circle of a scope that is showing. */
    bool isOverScope (juce::Point<int>) const;

    Goniometer& getGoniometer() { return goniometer; }
    LimitLamps& getLimitLamps() { return limitLamps; }
    VuBridge& getVuBridge() { return vuBridge; }
    ToleranceFace& getDepthFace() { return depthFace; }

private:
    PluginProcessor& processor;
    ToleranceFace depthFace, mismatchFace;
    SagMeter sagMeter;
    ModulationMeter modulationMeter;
    LimitLamps limitLamps;
    VuBridge vuBridge;
    Goniometer goniometer;

    JUCE_DECLARE_NON_COPYABLE (MeterPanel)
};
