/*
 * Builds the plug-in's window and keeps it in step with the processor mainly by polling. A fast
 * timer runs uiTick(), which reads shared values, compares them with what is shown and passes on
 * the differences; a slower one watches the display for new size limits. Preset loads, A/B
 * switches and restored states all set a name and a baseline of parameter values, against which
 * the modified dot is judged. Clicks on bare artwork arrive in mouseDown(), and the help strip
 * shares its line between timed messages and the help for the control under the pointer.
 */
#include "editor/PluginEditor.h"

#include "editor/HelpTexts.h"
#include "editor/MainMenu.h"
#include "editor/WindowSizer.h"
#include "editor/common/Geometry.h"
#include "editor/common/HelpSupport.h"
#include "editor/common/Typefaces.h"
#include "engine/PluginProcessor.h"
#include "platform/Platform.h"
#include "presets/browser/VTBankBar.h"
#include "presets/browser/VTBankBrowser.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "support/Clock.h"
#include "support/GlobalSettings.h"
#include "support/JuceCompat.h"

namespace
{
constexpr int tickIntervalMs = 33;
constexpr int displayCheckIntervalMs = 500;
constexpr int browserMessageMs = 4000;
constexpr int failureMessageMs = 4000;
constexpr int startupMessageMs = 8000;
constexpr std::uint32_t copyFlashMs = 130;
constexpr std::uint32_t helpToggleDebounceMs = 250;
constexpr float helpStripFontHeight = 15.0f;
constexpr juce::uint8 helpStripTextAlpha = 0xa6;
constexpr juce::uint32 drawnStripFill = 0xff211e19, drawnStripOutline = 0xff3a362e;

/** The scope's views in the order a left click steps through them: dots, line, transfer. */
constexpr std::array<int, 3> scopeViewCycle { 0, 2, 1 };
// The one view that cycleScopeView() does not remember as the global style.
constexpr int transferView = 1;

// Menus are laid out in design units; showInlineMenuLevels() converts positions to them and lets
// the menu scale itself back.
const juce::Rectangle<int> menuArea { layout::designWidth, layout::designHeight };

juce::String slotLetter (int slot)
{
    return slot == 0 ? "A" : "B";
}

/** So that no button takes the keyboard from the host. */
void refuseKeyboardFocus (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setWantsKeyboardFocus (false);

        refuseKeyboardFocus (*child);
    }
}
} // namespace

//==============================================================================
PluginEditor::PluginEditor (PluginProcessor& owner, const Artwork& given)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      artwork (given.boundTo (pictures)),
      artworkMode (! artwork.isEmpty()),
      overlays (*this, [this] { inlineMenu.dismiss(); }),
      menuButton (artwork.menuIcon),
      gui (owner.apvts, artwork),
      meters (owner),
      rotatorButton (owner.apvts, artwork.rotatorButton),
      midiLearn (owner.midiMap,
                 [this] (juce::Component* anchor, juce::Point<int> position, InlineMenuItems items,
                         InlineMenuResult result) { showInlineMenu (anchor, position, std::move (items), result); }),
      midiDialogs (owner.midiMap, owner.apvts, *this, overlays)
{
    setName ("Main editor");
    setOpaque (true);

    // The surface's clicks on bare artwork come here too: the scope's circle and the help strip.
    addAndMakeVisible (gui);
    // False leaves out the surface's own children, so a press on a knob does not arrive in
    // mouseDown() by this route.
    gui.addMouseListener (this, false);
    meters.addTo (*this);
    addAndMakeVisible (rotatorButton);

    if (artworkMode)
    {
        meters.loadArtwork (artwork);
        buildHeadIcons();
    }

    for (auto* knob : { &gui.depthKnob, &gui.mismatchKnob, &gui.driveKnob, &gui.sagKnob, &gui.biasKnob, &gui.mixKnob,
                        &gui.inputTrimKnob, &gui.outputTrimKnob })
        midiLearn.addTarget (*knob);

    midiLearn.addTarget (gui.powerSwitch);
    midiLearn.addTarget (rotatorButton);

    if (artworkMode)
        addAndMakeVisible (midiLearn.button);

    // Added after the controls, so that its marks lie over them. The help strip, the menu button
    // and the preset panels are added later and so lie above the marks.
    addAndMakeVisible (midiLearn);

    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (regularTypeface());
    getLookAndFeel().setDefaultSansSerifTypeface (regularTypeface());

    helpStrip.setJustificationType (juce::Justification::centredLeft);
    helpStrip.setInterceptsMouseClicks (false, false);
    helpStrip.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (helpStripTextAlpha));
    // A scale of 1 keeps long help texts from being squeezed sideways to fit.
    helpStrip.setMinimumHorizontalScale (1.0f);

    // Without the artwork there is no printed strip to write on.
    if (! artworkMode)
    {
        helpStrip.setColour (juce::Label::backgroundColourId, juce::Colour (drawnStripFill));
        helpStrip.setColour (juce::Label::outlineColourId, juce::Colour (drawnStripOutline));
    }

    addAndMakeVisible (helpStrip);

    menuButton.onClick = [this] { showMenu(); };
    addAndMakeVisible (menuButton);

    auto& readouts = processor.getReadouts();
    gui.setMatchCallbacks ([&readouts] { return readouts.levelMatchDb.load(); },
                           [&readouts] { readouts.levelMatchReset = true; });

    // Done before the name is read and the baseline taken below, so that both reflect whatever
    // this changes.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_AAX && processor.hasNoSavedWindowWidth())
        processor.applyStartupDefault();

    // The query captures nothing, so it can stay installed after this window has gone.
    tooltipsEnabledQuery() = [] { return tooltipsEnabled.load() != 0; };

    {
        // The destructor puts the shown name into the current A/B slot, so a reopened window finds
        // it here. Failing that, the loaded preset's name is used, then the initial one.
        auto name = processor.abSlots.getCurrentName();

        if (name.isEmpty())
            name = processor.getLoadedPresetName();

        setPresetName (name.isNotEmpty() ? name : juce::String (ABSlotBank::initialName));
    }

    // The preset name is already set at this point, while the panels did not exist;
    // wirePresetPanels() hands it on to them.
    wirePresetPanels();

    // A startup message takes the strip ahead of the introduction, which updateHelpStrip() brings
    // in once the message has run out.
    if (const auto message = processor.takeStartupMessage(); message.isNotEmpty())
        showStatus (message, startupMessageMs);
    else if (tooltipsEnabled != 0)
        setHelpText (introText);

    addChildComponent (aboutWindow);
    addChildComponent (inlineMenu);

    // Noted now, so that the first tick does not take a restore from before this window opened for
    // a new one.
    lastRestoreCount = processor.stateRestoreCount;
    snapshotParameters();
    // Setting the size runs resized(), which lays out the children; the preset panels have to
    // exist by then to get their places.
    setInitialSize();
    // Runs after the children have been added, because it reaches only what is there. The MIDI
    // mapping panel is made later, and MidiMappingDialogs does the same for its buttons.
    refuseKeyboardFocus (*this);

    // Started last, since a tick uses nearly everything set up above.
    startTimer (tickTimer, tickIntervalMs);
    startTimer (displayTimer, displayCheckIntervalMs);
}

PluginEditor::~PluginEditor()
{
    gui.removeMouseListener (this);
    // A control held defeated by the keys would otherwise stay so, with no further tick to release
    // it.
    processor.controlDefeatMask = 0;
    // Kept in the slot so that the next window can show the same name.
    processor.abSlots.setCurrentName (presetName);
    stopTimer (tickTimer);
    stopTimer (displayTimer);

    // An overlay leaves the set before it goes, so that nothing is left hidden behind a dangling pointer.
    overlays.hide (aboutWindow);
}

void PluginEditor::buildHeadIcons()
{
    auto& icons = headIcons;
    icons.bypass = std::make_unique<HeadIcon> (artwork.bypassIcon);
    icons.previous = std::make_unique<HeadIcon> (artwork.previousIcon);
    icons.next = std::make_unique<HeadIcon> (artwork.nextIcon);
    icons.abSwitch = std::make_unique<HeadIcon> (artwork.abSwitchIcon);
    icons.abCopy = std::make_unique<HeadIcon> (artwork.abCopyIcon);
    icons.tips = std::make_unique<HeadIcon> (artwork.tipsIcon);

    icons.previous->onClick = [this] (const juce::MouseEvent&)
    {
        // The bar is made after these icons, so it is looked up at the time of the click. A step
        // takes the same path as the bar's own arrows.
        if (bankBar != nullptr && bankBar->onStep)
            bankBar->onStep (-1);
    };
    icons.next->onClick = [this] (const juce::MouseEvent&)
    {
        if (bankBar != nullptr && bankBar->onStep)
            bankBar->onStep (1);
    };

    icons.abSwitch->frameFor = [this] (bool) { return processor.abSlots.getCurrentSlot(); };
    icons.abSwitch->onClick = [this] (const juce::MouseEvent&)
    { switchAbSlot (1 - processor.abSlots.getCurrentSlot()); };

    icons.abCopy->frameFor = [this] (bool hovered)
    {
        // Two frames for each slot, plain and lit: slot A uses 0 and 1, slot B uses 2 and 3. Slot
        // B under the pointer gives 2 * 1 + 1 = 3.
        const auto flashing = copyFlashUntil.has_value() && ! uiClock::hasReached (*copyFlashUntil);
        return 2 * processor.abSlots.getCurrentSlot() + (hovered || flashing ? 1 : 0);
    };
    icons.abCopy->onClick = [this] (const juce::MouseEvent&)
    {
        copyAbSlot();
        // The flash ends on the first tick after the deadline, where uiTick() clears it and
        // repaints the icon.
        copyFlashUntil = uiClock::now() + copyFlashMs;
        headIcons.abCopy->repaint();
    };

    // The frame follows the value that followHeadIcons() last read, not the click, so a change
    // made by the host shows as well.
    icons.bypass->frameFor = [this] (bool) { return bypassShown ? 1 : 0; };
    icons.bypass->onClick = [this] (const juce::MouseEvent&) { clickBypass(); };
    // getControlParameterIndex() finds the parameter of this icon by its name.
    icons.bypass->setName (paramId::bypass);

    icons.tips->frameFor = [] (bool) { return tooltipsEnabled.load() != 0 ? 1 : 0; };
    icons.tips->onClick = [this] (const juce::MouseEvent&)
    {
        toggleTooltips();
        headIcons.tips->repaint();
    };

    for (auto* icon : { icons.bypass.get(), icons.previous.get(), icons.next.get(), icons.abSwitch.get(),
                        icons.abCopy.get(), icons.tips.get() })
        addAndMakeVisible (icon);
}

void PluginEditor::wirePresetPanels()
{
    bankBrowser = std::make_unique<VTBankBrowser> (processor);
    addChildComponent (*bankBrowser);
    bankBar = std::make_unique<VTBankBar> (processor);
    addAndMakeVisible (*bankBar);

    // The head icons do the stepping when there is artwork.
    if (artworkMode)
        bankBar->setArrowsHidden (true);

    bankBar->setPresetName (presetName);
    bankBrowser->setLoadedName (presetName);

    bankBar->onOpenBrowser = [this] { bankBrowser->setOpen (! bankBrowser->isVisible()); };
    bankBar->onStep = [this] (int direction) { bankBrowser->stepPreset (direction); };
    bankBrowser->onPresetLoaded = [this] (const juce::String& name) { onPresetLoaded (name); };
    // A rename changes the name alone. The baseline stays, and with it the state of the modified
    // dot.
    bankBrowser->onLoadedPresetRenamed = [this] (const juce::String& name) { setPresetName (name); };
    bankBrowser->onMessage = [this] (const juce::String& text) { showStatus (text, browserMessageMs); };
    bankBrowser->onShowMenu =
        [this] (juce::Component* anchor, juce::Point<int> position, InlineMenuItems items, InlineMenuResult result)
    { showInlineMenu (anchor, position, std::move (items), std::move (result)); };
}

//==============================================================================
void PluginEditor::setInitialSize()
{
    // Zero stands for "no width known". A saved width of 900 leaves defaultWidth at 0, and the
    // default is not even read.
    const auto savedWidth = processor.hasNoSavedWindowWidth() ? 0 : processor.windowWidth.load();
    const auto defaultWidth = savedWidth >= 1 ? 0 : readDefaultWindowWidth();
    const auto maxW = windowSize::maxWidth (windowSize::userAreaOf (windowSize::findEditorDisplay (*this)));
    const auto width = windowSize::initialWidth (savedWidth, defaultWidth, maxW);
    const auto height = windowSize::heightFor (width);

    setResizable (true, true);
    setSize (width, height);
    updateSizeLimits();

    // Some hosts lay a window out only when its size changes.
    setSize (width + 1, height + 1);
    // Back to the true size last: resized() stores the width each time it runs, so the extra pixel
    // must not be what remains.
    setSize (width, height);
}

void PluginEditor::updateSizeLimits()
{
    // Remembered so that checkDisplay() sets new limits only when the usable area differs from
    // this one.
    lastUserArea = windowSize::userAreaOf (windowSize::findEditorDisplay (*this));
    const auto maxW = windowSize::maxWidth (lastUserArea);
    const auto maxH = windowSize::heightFor (maxW);

    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (static_cast<double> (layout::designWidth) / layout::designHeight);

    // The design size is the minimum where the screen has room for it. With a maxW below the
    // design width, minimum and maximum are both maxW and the width is fixed.
    setResizeLimits (std::min (maxW, layout::designWidth), std::min (maxH, layout::designHeight), maxW, maxH);
}

void PluginEditor::checkDisplay()
{
    const auto* display = windowSize::findEditorDisplay (*this);

    // With no display found, the old limits stay in force.
    if (display != nullptr && windowSize::userAreaOf (display) != lastUserArea)
        updateSizeLimits();
}

void PluginEditor::moved()
{
    // A move to another display is dealt with at once; the display timer catches changes that come
    // without a move.
    checkDisplay();
}

void PluginEditor::storeWindowWidth()
{
    processor.storeWindowWidth (getWidth());
}

void PluginEditor::timerCallback (int timerId)
{
    if (timerId == tickTimer)
        uiTick();
    else if (timerId == displayTimer)
        checkDisplay();
}

//==============================================================================
void PluginEditor::resized()
{
    storeWindowWidth();
    pictures.windowResized (getWidth(), getHeight());

    const auto window = getLocalBounds();
    // The boxes are in design units, and place() scales them to the present window.
    const auto& boxes = artworkMode ? layout::window : layout::windowWithoutArtwork;
    const auto place = [&window] (juce::Component& component, layout::Box box)
    { component.setBounds (scaledBounds (box, window)); };

    gui.setBounds (window);
    meters.layOut (boxes);
    place (rotatorButton, boxes.rotator);
    place (helpStrip, boxes.helpStrip);
    place (menuButton, boxes.menuButton);
    // The left border indents the text by half the strip's height: 10 pixels for a strip 20 high.
    if (! artworkMode)
        helpStrip.setBorderSize ({ 0, roundHalfEven (0.5 * helpStrip.getHeight()), 0, 0 });

    // The font height is 15 at the design width and 30 at twice that. The lower limit keeps it
    // above zero for a window without width.
    helpStrip.setFont (compat::font (
        juce::jlimit (0.1f, 10000.0f, helpStripFontHeight * static_cast<float> (getWidth()) / layout::designWidth)));

    // The head icons exist only with the artwork, and the MIDI learn button is shown only then, so
    // it is placed along with them.
    if (headIcons.bypass != nullptr)
    {
        place (*headIcons.bypass, layout::head::bypass);
        place (*headIcons.previous, layout::head::previous);
        place (*headIcons.next, layout::head::next);
        place (*headIcons.tips, layout::head::tips);
        place (midiLearn.button, layout::head::midiLearn);
        place (*headIcons.abSwitch, layout::head::abSwitch);
        place (*headIcons.abCopy, layout::head::abCopy);
    }

    // The middle half of the window: 1000 x 600 gives (250, 150) and a size of 500 x 300.
    aboutWindow.setBounds (getWidth() / 4, getHeight() / 4, getWidth() / 2, getHeight() / 2);
    uiScale = static_cast<float> (getWidth()) / layout::designWidth;

    if (bankBar != nullptr && bankBrowser != nullptr)
    {
        place (*bankBar, boxes.presetStrip);
        place (*bankBrowser, boxes.bankBrowser);
    }

    midiLearn.setBounds (window);
    midiDialogs.layOut();

    // The resizing corner has to stay above the panels, or they would cover it and take its
    // clicks. False leaves the keyboard focus where it is.
    for (auto* child : getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            child->toFront (false);
}

void PluginEditor::paint (juce::Graphics& g)
{
    // The window is declared opaque, so every pixel must be filled here.
    g.fillAll (juce::Colours::black);
    // Called even with no overlay up, because it also notes the screen scale that the next
    // backdrop is taken at.
    overlays.paintBackdrop (g);
}

// Matches the component's name with the parameter IDs and returns the position in the processor's
// list, or -1 for a component that has no name or another one. Parents are not searched.
int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    const auto name = component.getName();

    if (name.isEmpty())
        return -1;

    const auto& parameters = processor.getParameters();

    for (int i = 0; i < parameters.size(); ++i)
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameters[i]))
            if (withId->paramID == name)
                return i;

    return -1;
}

//==============================================================================
void PluginEditor::showInlineMenu (juce::Component* anchor, juce::Point<int> position, InlineMenuItems items,
                                   InlineMenuResult result)
{
    showInlineMenuLevels (anchor, position, { std::move (items) }, std::move (result));
}

void PluginEditor::showInlineMenuLevels (juce::Component* anchor, juce::Point<int> position,
                                         std::vector<InlineMenuItems> levels, InlineMenuResult result)
{
    const auto scale = uiScale > 0.0f ? uiScale : 1.0f;
    // With a scale of 1.5, a point 300 pixels into the window becomes 200 design units.
    const auto inEditor = getLocalPoint (anchor, position).toFloat() / scale;

    inlineMenu.setScale (scale);
    inlineMenu.show (*this, { roundHalfEven (inEditor.x), roundHalfEven (inEditor.y) }, menuArea, std::move (levels),
                     std::move (result));
}

//==============================================================================
void PluginEditor::showStatus (const juce::String& sentence, int holdMs)
{
    // Until this deadline updateHelpStrip() leaves the strip alone, so moving the pointer does not
    // wipe the message.
    statusUntil = uiClock::now() + static_cast<std::uint32_t> (holdMs);
    setHelpText (sentence);
}

void PluginEditor::setHelpText (const juce::String& text)
{
    // updateHelpStrip() compares against this copy to skip needless updates, so text for the strip
    // has to go through here.
    statusText = text;
    helpStrip.setText (text, juce::dontSendNotification);
    gui.setStripShaded (text.isNotEmpty());
}

void PluginEditor::uiTick()
{
    // The exchange takes the request and clears it in one step, so several requests between two
    // ticks lead to a single click. setDefaultSize() and cycleScopeView() raise it.
    if (processor.displaySettingsChanged.exchange (false))
        gui.dumpSwitch.triggerClick();

    // A question to the display is a round trip to the window system. The component under the pointer is known from
    // the last mouse event, and while it is none of ours no key or position of the pointer changes what is shown; a
    // press that began here keeps its component until the release, wherever the pointer goes. While the framework
    // thinks a button held, the display is asked anyway: its answer puts right the framework's idea of the buttons
    // after a release that it never saw, such as that of a press held while a window closed.
    const auto* underMouse = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    pointerHere = underMouse != nullptr && (underMouse == this || isParentOf (underMouse));
    const auto asked = pointerHere || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
                           ? juce::ModifierKeys::getCurrentModifiersRealtime()
                           : juce::ModifierKeys();
    // With the pointer elsewhere no keys count as held, which also releases a defeated control.
    // This is set before the steps below, which read it.
    heldKeys = pointerHere ? asked : juce::ModifierKeys();
    keyboardFocus.tick();

    updateControlDefeat();
    gui.updateHoverFades();
    meters.tick();
    gui.updateThresholdLamp();
    followMono();
    followHeadIcons();
    midiLearn.update();

    if (copyFlashUntil && uiClock::hasReached (*copyFlashUntil))
    {
        copyFlashUntil.reset();

        if (headIcons.abCopy != nullptr)
            headIcons.abCopy->repaint();
    }

    updateHelpStrip();
    syncAboutWindow();
    // The dot comes after the restore check: that check takes a new baseline, and against the old
    // one restored values would light the dot.
    followRestoredState();
    updateModifiedDot();
}

void PluginEditor::updateControlDefeat()
{
    // The control under the pointer is defeated while Ctrl and Alt are both down; letting go of
    // either, or leaving the control, gives 0.
    const auto mask = heldKeys.isCtrlDown() && heldKeys.isAltDown() ? gui.hoveredControlBit() : 0;

    // std::exchange stores the new value and returns the old, so the rest runs only on a change.
    // The other followers below use the same pattern.
    if (std::exchange (defeatMaskShown, mask) == mask)
        return;

    processor.controlDefeatMask = static_cast<std::uint32_t> (mask);
    gui.setHighlightMask (mask);
}

void PluginEditor::followMono()
{
    // Read on each tick, because the channel count may change while the window is open.
    // isMonoShown also decides whether the scope takes clicks.
    const auto mono = processor.getTotalNumInputChannels() == 1;

    if (std::exchange (isMonoShown, mono) == mono)
        return;

    meters.setMono (mono);
    gui.setMono (mono);
}

void PluginEditor::followHeadIcons()
{
    if (headIcons.bypass != nullptr)
    {
        if (const auto* bypass = processor.apvts.getRawParameterValue (paramId::bypass))
        {
            const auto on = bypass->load() > 0.5f;

            if (std::exchange (bypassShown, on) != on)
                headIcons.bypass->repaint();
        }
    }

    // The setting is not this window's own, so a change made elsewhere has to be noticed by
    // polling.
    const auto tips = tooltipsEnabled.load();

    if (headIcons.tips != nullptr && std::exchange (tipsShown, tips) != tips)
        headIcons.tips->repaint();
}

void PluginEditor::syncAboutWindow()
{
    // Menu and mouse change the request; this compares it with the state last carried out. The two
    // are made equal below, so a request is acted on once.
    const auto request = aboutWindow.showRequested;

    if (request == aboutWindow.shownState)
        return;

    if (request != 0)
        overlays.show (aboutWindow);
    else
        overlays.hide (aboutWindow);

    aboutWindow.shownState = request;
    repaint();
}

void PluginEditor::followRestoredState()
{
    const auto count = processor.stateRestoreCount.load();

    if (count == lastRestoreCount)
        return;

    lastRestoreCount = count;
    // The open window keeps its size, so its width replaces whatever width the restore brought.
    storeWindowWidth();

    const auto name = processor.getLoadedPresetName();
    setPresetName (name.isEmpty() ? juce::String (ABSlotBank::initialName) : name);

    if (bankBrowser != nullptr)
    {
        // The browser gets the real name, even an empty one. This has to follow setPresetName(),
        // which has just given it the substitute for an empty name.
        bankBrowser->setLoadedName (name);
        bankBrowser->hideSavePanel();
    }

    snapshotParameters();
    setModified (false);
}

//==============================================================================
void PluginEditor::updateHelpStrip()
{
    // Only a live deadline is compared: the clock wraps, and one long past would look ahead again.
    if (statusUntil)
    {
        if (! uiClock::hasReached (*statusUntil))
            return;

        statusUntil.reset();
    }

    if (tooltipsEnabled == 0)
    {
        // Reached with no message running, so this also clears a message whose time is up while
        // tooltips are off.
        if (statusText.isNotEmpty())
            setHelpText ({});

        return;
    }

    // The display is asked for the position only while the pointer is in this window.
    auto position = pointerHere ? mousePosition() : juce::Point<int>();
    auto* hovered = pointerHere ? hoveredComponent (position) : nullptr;
    const auto buttonHeld = heldKeys.isAnyMouseButtonDown();

    if (buttonHeld && ! isOverlayUp())
    {
        // The first tick of a press fixes the target and the position, and later ticks reuse them.
        // Dragging from one knob across another therefore keeps the help of the first.
        if (! std::exchange (helpLatched, true))
        {
            // The press may have come between two ticks: the control that took it is the one being worked.
            const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
            auto* pressed = mouse.getComponentUnderMouse();

            // Bare surface is left out, so that the hovered component found above, perhaps a
            // click-through meter, stands.
            if (pressed != nullptr && isParentOf (pressed) && pressed != &gui)
            {
                hovered = pressed;
                position = getLocalPoint (nullptr, mouse.getLastMouseDownPosition().roundToInt());
            }

            helpLatchTarget = hovered;
            helpLatchPos = position;
        }

        // This gives null if the control has been deleted during the press, and the strip falls
        // back to the introduction.
        hovered = helpLatchTarget.getComponent();
        position = helpLatchPos;
    }
    else if (! buttonHeld)
    {
        helpLatched = false;
        helpLatchTarget = nullptr;
    }

    auto text = introText;

    if (hovered != nullptr)
        if (const auto found = helpFor (hovered, position); found.has_value())
            text = *found;

    if (text != statusText)
        setHelpText (text);
}

juce::Point<int> PluginEditor::mousePosition() const
{
    // Asks the display: a round trip.
    return getLocalPoint (nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt());
}

juce::Component* PluginEditor::hoveredComponent (juce::Point<int> position)
{
    // The last position that a mouse event left may be just inside the edge that the pointer has since crossed.
    if (isOverlayUp() || ! isMouseOver (true) || ! getLocalBounds().contains (position))
        return nullptr;

    // These meters let clicks through, so getComponentAt() would return what lies beneath them.
    if (auto* meter = meters.clickThroughMeterAt (position))
        return meter;

    return getComponentAt (position);
}

// Climbs from the component to its parents and returns the first help text found. At each level
// the meters are asked first, then the head icons, then the table by the component's name. No
// result means that nothing up to the window had a text, and the caller shows the introduction.
std::optional<juce::String> PluginEditor::helpFor (juce::Component* component, juce::Point<int> position) const
{
    // A knob's read-out and the parts of the preset strip speak for the control that holds them.
    for (; component != nullptr && component != this; component = component->getParentComponent())
    {
        if (auto text = meters.helpAt (*component, position))
            return text;

        if (const auto text = headIconHelp (component); text.isNotEmpty())
            return text;

        auto key = component->getName();

        if (component == &menuButton)
            key = helpKey::menu;
        else if (component == &gui.matchButton)
            key = helpKey::match;

        if (const auto text = helpTextFor (key, [this] (const juce::String& k) { return liveValue (k); });
            text.isNotEmpty())
            return text;
    }

    return std::nullopt;
}

juce::String PluginEditor::headIconHelp (const juce::Component* component) const
{
    // Without the artwork the icon pointers are null, so a null component would match the first of
    // them.
    if (component == nullptr)
        return {};

    const char* key = nullptr;

    if (component == headIcons.abSwitch.get())
        key = helpKey::ab;
    else if (component == headIcons.abCopy.get())
        key = helpKey::abCopy;
    else if (component == headIcons.bypass.get())
        key = helpKey::bypassIcon;
    else if (component == headIcons.previous.get())
        key = helpKey::previous;
    else if (component == headIcons.next.get())
        key = helpKey::next;
    else if (component == headIcons.tips.get())
        key = helpKey::tips;
    else if (artworkMode && component == &midiLearn.button)
        key = helpKey::midiLearn;
    else if (bankBar != nullptr && (component == bankBar.get() || bankBar->isParentOf (component)))
        key = helpKey::preset;

    return key != nullptr ? helpTextFor (key, [this] (const juce::String& k) { return liveValue (k); })
                          : juce::String();
}

// Supplies the help texts with current values. The special keys are tried first; another key is
// taken as a parameter ID, and an unknown one reads as 0.
float PluginEditor::liveValue (const juce::String& key) const
{
    if (key == helpKey::liveMono)
        return isMonoShown ? 1.0f : 0.0f;

    if (key == helpKey::liveMatchDb)
        return processor.getReadouts().levelMatchDb.load();

    if (key == helpKey::liveAbSlot)
        return static_cast<float> (processor.abSlots.getCurrentSlot());

    const auto* value = processor.apvts.getRawParameterValue (key);
    return value != nullptr ? value->load() : 0.0f;
}

bool PluginEditor::isOverlayUp() const
{
    // The request is tested as well as the overlay set, because it runs ahead of the set until
    // syncAboutWindow() has acted.
    return aboutWindow.showRequested != 0 || overlays.isUp() || inlineMenu.isVisible() || isBrowserOpen();
}

bool PluginEditor::isBrowserOpen() const
{
    return bankBrowser != nullptr && bankBrowser->isVisible();
}

//==============================================================================
void PluginEditor::showMenu()
{
    const MainMenuState state { .tooltipsOn = tooltipsEnabled != 0,
                                .hasDefaultMidiMap = platform::isRegularFile (getDefaultMidiMapFile()) };

    // The choice may arrive after the window has closed, so the callback holds a pointer that
    // turns null with it.
    showInlineMenuLevels (&menuButton, { 0, menuButton.getHeight() }, buildMainMenu (state),
                          [safe = juce::Component::SafePointer<PluginEditor> (this)] (int id)
                          {
                              if (safe != nullptr)
                                  safe->handleMenuResult (id);
                          });
}

void PluginEditor::handleMenuResult (int id)
{
    // The guides' ids are recognised first, outside the switch. What neither this nor the switch
    // knows goes on to the MIDI items.
    if (const auto code = guideCodeFor (id))
    {
        openManual (userGuideFile (*code));
        return;
    }

    switch (id)
    {
        case menuId::about:
            // Carried out at once instead of on the next tick.
            aboutWindow.showRequested = 1;
            syncAboutWindow();
            break;
        case menuId::quickGuide: platform::openUrl (quickGuideUrl()); break;
        case menuId::openPresetFolder: openPresetFolder(); break;
        case menuId::setDefaultSize: setDefaultSize(); break;
        case menuId::toggleTooltips: toggleTooltips(); break;
        default: handleMidiMenuResult (id); break;
    }
}

void PluginEditor::handleMidiMenuResult (int id)
{
    switch (id)
    {
        case menuId::loadMidiMappings: midiDialogs.loadMidiMappingsDialog(); break;
        case menuId::saveMidiMappings: midiDialogs.saveMidiMappingsDialog(); break;
        case menuId::manageMidiMappings: midiDialogs.showMidiManagePanel(); break;
        case menuId::setDefaultMidiMappings: processor.midiMap.saveAsDefault(); break;
        case menuId::clearDefaultMidiMappings:
            if (const auto file = getDefaultMidiMapFile(); platform::isRegularFile (file))
                file.deleteFile();
            break;
        default: break;
    }
}

void PluginEditor::openManual (const juce::File& guide)
{
    if (guide != juce::File() && platform::isRegularFile (guide))
        platform::openDocument (guide);
    else
        showStatus ("MANUALS - that guide is not installed yet.", failureMessageMs);
}

void PluginEditor::openPresetFolder()
{
    const auto folder = getPresetBankFolder();

    if (folder == juce::File() || ! folder.isDirectory())
        showStatus ("The preset folder is not there yet.");
    else if (! platform::openDocument (folder))
        showStatus ("The preset folder could not be opened. Nothing was changed.");
}

void PluginEditor::setDefaultSize()
{
    const auto width = getWidth();
    const auto saved = saveDefaultWindowWidth (width);

    if (saved)
    {
        const auto loaded = processor.getLoadedPreset();

        // The rewrite gave the Default a new modification time, which must not make it look changed outside.
        if (loaded.file != juce::File() && platform::samePath (loaded.file, getDefaultPresetFile()))
            processor.setLoadedPreset (loaded.file, loaded.name);

        // An open browser is rebuilt to show the rewritten file, but not while one of its panels
        // is showing.
        if (bankBrowser != nullptr && bankBrowser->isVisible() && ! bankBrowser->isPanelShowing())
            bankBrowser->rebuildView();
    }

    // Tells the host that something other than a parameter has changed, so that it can treat its
    // project as altered.
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));

    if (saved)
    {
        processor.displaySettingsChanged = true;
        showStatus ("SIZE - a new instance will open at " + juce::String (width) + " px wide.");
    }
    else
    {
        showStatus ("SIZE - could not write the Default preset. The default size was NOT changed.", failureMessageMs);
    }
}

void PluginEditor::toggleTooltips()
{
    const auto on = toggleGlobalTooltips();
    // A deadline still running would freeze the new text on the strip until the old message's time
    // was up.
    statusUntil.reset();
    setHelpText (on ? introText : juce::String());
}

//==============================================================================
void PluginEditor::mouseDown (const juce::MouseEvent& event)
{
    // Noted before the request is cleared below. The click that closes the about window still
    // counts as one on an overlay and does not also reach the scope or the strip.
    const auto aboutWasRequested = aboutWindow.showRequested != 0;
    const auto position = event.getEventRelativeTo (this).getPosition();

    // Only the request changes here; the next tick takes the window down. A click on its link
    // leaves it open.
    if (aboutWasRequested && ! aboutWindow.isOverLink (position))
        aboutWindow.showRequested = 0;

    const auto right = juce::ModifierKeys::getCurrentModifiers().isRightButtonDown() || event.mods.isRightButtonDown();
    const auto onEditor = event.originalComponent == this || event.originalComponent == &gui;
    const auto now = uiClock::now();
    const auto overlay = aboutWasRequested || overlays.isUp() || inlineMenu.isVisible() || isBrowserOpen();

    if (! onEditor || overlay)
        return;

    if (! isMonoShown && meters.isOverScope (position))
    {
        cycleScopeView (right);
        return;
    }

    // A second click within 250 ms is ignored, so a double click toggles the tooltips once.
    if (right || now - lastHelpToggleMs <= helpToggleDebounceMs)
        return;

    const auto& stripBox = artworkMode ? layout::window.helpStrip : layout::windowWithoutArtwork.helpStrip;

    // The strip itself takes no mouse clicks, so the position is tested against its box.
    if (scaledArea (stripBox, getLocalBounds()).contains (position.toFloat()))
    {
        lastHelpToggleMs = now;
        toggleTooltips();
    }
}

void PluginEditor::cycleScopeView (bool backwards)
{
    const auto current = std::ranges::find (scopeViewCycle, processor.scopeView.load());
    const auto index = current != scopeViewCycle.end() ? current - scopeViewCycle.begin() : 0;
    // Adding 2 modulo 3 steps back without a negative index. From view 2, at index 1, a left click
    // goes to index 2, the transfer view, and a right click to index 0, the dots. An unknown view
    // counts as index 0.
    const auto next = scopeViewCycle[static_cast<size_t> ((index + (backwards ? 2 : 1)) % 3)];

    processor.scopeView = next;
    processor.displaySettingsChanged = true;

    if (next != transferView)
        rememberGlobalScopeStyle (next);

    // Both are brought up to date now, not at the next tick.
    meters.followScopeView();
    updateHelpStrip();
}

//==============================================================================
void PluginEditor::setPresetName (const juce::String& name)
{
    presetName = name;

    // The constructor calls this before the panels are made, hence the null checks here and below.
    if (bankBar != nullptr)
        bankBar->setPresetName (name);

    if (bankBrowser != nullptr)
        bankBrowser->setLoadedName (name);
}

void PluginEditor::setModified (bool isModified)
{
    modified = isModified;

    if (bankBar != nullptr)
        bankBar->setModified (isModified);
}

void PluginEditor::snapshotParameters()
{
    loadBaseline = processor.getParameterValues();
    // Taken out so that a change of this parameter does not light the modified dot.
    loadBaseline.erase (paramId::infoDump);
}

void PluginEditor::updateModifiedDot()
{
    if (loadBaseline.empty())
        return;

    // The comparison is exact, so a knob turned back to its very value puts the dot out again. A
    // baseline entry without a matching parameter is skipped.
    const auto differs = std::ranges::any_of (loadBaseline,
                                              [this] (const auto& entry)
                                              {
                                                  const auto* value =
                                                      processor.apvts.getRawParameterValue (entry.first);
                                                  return value != nullptr && ! (value->load() == entry.second);
                                              });

    if (differs != modified)
        setModified (differs);
}

void PluginEditor::onPresetLoaded (const juce::String& name)
{
    setPresetName (name);
    snapshotParameters();
    // The slot gets the baseline just taken, so that coming back to it later still compares with
    // the loaded preset.
    processor.abSlots.setCurrentBaseline (loadBaseline);
    setModified (false);
}

void PluginEditor::switchAbSlot (int target)
{
    auto& slots = processor.abSlots;
    const auto from = slots.getCurrentSlot();

    if (target == from)
        return;

    // Saved before select(), after which the slot's "current" name and baseline are those of the
    // target.
    slots.setCurrentName (presetName);
    slots.setCurrentBaseline (loadBaseline);

    const auto outcome = slots.select (target);

    // A recalled slot brings its own name and baseline. Otherwise the target starts from the
    // present sound, and the name and baseline shown stay as they are.
    if (outcome == ABSlotBank::Outcome::recalled)
    {
        setPresetName (slots.getCurrentName());
        loadBaseline = slots.getCurrentBaseline();

        // A/B never switches Bypass, so Bypass alone must not light the dot.
        if (const auto* bypass = processor.apvts.getRawParameterValue (paramId::bypass);
            bypass != nullptr && loadBaseline.contains (paramId::bypass))
            loadBaseline[paramId::bypass] = bypass->load();

        showStatus ("A/B - now on " + slotLetter (target) + ": " + slots.getCurrentName() + ".");
    }
    else
    {
        showStatus ("A/B - " + slotLetter (target) + " started from " + slotLetter (from)
                    + "; change something, then compare.");
    }

    updateModifiedDot();

    for (auto* icon : { headIcons.abSwitch.get(), headIcons.abCopy.get() })
        if (icon != nullptr)
            icon->repaint();
}

void PluginEditor::copyAbSlot()
{
    auto& slots = processor.abSlots;
    const auto from = slots.getCurrentSlot();
    // The slot is brought up to date before it is copied to the other one.
    slots.setCurrentName (presetName);
    slots.setCurrentBaseline (loadBaseline);
    slots.copyToOther();
    showStatus ("A/B - copied " + slotLetter (from) + " over " + slotLetter (1 - from) + "; both slots now match.");
}

void PluginEditor::clickBypass()
{
    auto* bypass = processor.apvts.getParameter (paramId::bypass);

    if (bypass == nullptr)
        return;

    // The gesture calls bracket the change, so that a host recording automation sees a single
    // complete edit. The icon itself changes on a later tick, through followHeadIcons().
    bypass->beginChangeGesture();
    bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f);
    bypass->endChangeGesture();
}
