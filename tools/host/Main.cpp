/*
 * Turns a command line into one run of the plug-in: either a window with the sound looping, or a
 * rendered file. parse fills a Request, run loads the module and applies the settings, and then
 * the presence of an output file decides between render and showWindow. A Refusal from any of
 * these steps ends up in main, which prints it and returns 1.
 */
#include "support/SafeWrite.h"
#include "tools/host/Loader.h"
#include "tools/host/Player.h"

namespace host
{
namespace
{
constexpr auto usage = R"(halvern_host [in.wav [out.wav]] [Name=value...] [option...]

Plays in.wav, or a generated signal, through the built VST3 and shows its window. With out.wav, renders instead.

  Name=value         sets a parameter, such as Drive=12 or "Tube Mismatch=25"
  --out FILE         renders into FILE (.wav, or .f64 for bare doubles)
  --mono             generates one channel instead of two
  --state KEY=VALUE  sets an attribute of the saved state, such as scopeView=1 or vt_q394_wwidth=1820
  --screenshot FILE  plays for a moment, saves the window as a PNG and ends
  --module FILE      loads this module (the file inside a bundle) instead of the one built here
)";

struct Request
{
    // An empty File means that the argument was not given; run and showWindow test for that.
    juce::File input, output, screenshot, module = builtModule();
    // A key given twice keeps its last value, and keys compare without regard to case.
    juce::StringPairArray parameters, stateAttributes;
    int generatedChannels = 2;
};

// Splits at the first equals sign, so the value may contain more of them. Without one, the whole
// text is the key and the value is empty.
void addAssignment (juce::StringPairArray& pairs, const juce::String& text)
{
    pairs.set (text.upToFirstOccurrenceOf ("=", false, false), text.fromFirstOccurrenceOf ("=", false, false));
}

Request parse (const juce::StringArray& arguments)
{
    Request request;
    // Relative names start at the working directory; absolute ones stay as they are.
    const auto fileNamed = [] (const juce::String& path)
    { return juce::File::getCurrentWorkingDirectory().getChildFile (path); };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // Moves the loop's own index on, so the value is not read again as an argument. The name
        // of the option was bound before, so the message still shows it.
        const auto takeValue = [&]
        {
            if (++i == arguments.size())
                throw Refusal (argument + " needs a value.");

            return arguments[i];
        };

        // Options come first, then assignments, then files. A name such as take=2.wav counts as a
        // file despite its equals sign. The first plain name becomes the input and the second the
        // output; once an output is set, by name or by --out, a further plain name is refused, so
        // the input has to come before --out.
        if (argument == "--mono")
            request.generatedChannels = 1;
        else if (argument == "--out")
            request.output = fileNamed (takeValue());
        else if (argument == "--screenshot")
            request.screenshot = fileNamed (takeValue());
        else if (argument == "--module")
            request.module = fileNamed (takeValue());
        else if (argument == "--state")
            addAssignment (request.stateAttributes, takeValue());
        else if (argument.contains ("=") && ! argument.endsWithIgnoreCase (".wav"))
            addAssignment (request.parameters, argument);
        else if (argument.startsWith ("-") || request.output != juce::File())
            throw Refusal ("Cannot make sense of " + argument.quoted() + "; --help lists what there is.");
        else
            (request.input == juce::File() ? request.input : request.output) = fileNamed (argument);
    }

    return request;
}

void applySettings (juce::AudioPluginInstance& plugin, const Request& request)
{
    // State goes before parameters: restoring it replaces the plug-in's values as a whole and
    // would undo parameters set earlier. The existing state is read, changed and put back, so
    // attributes that were not named keep their values.
    if (request.stateAttributes.size() > 0)
    {
        auto state = getState (plugin);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());

        for (const auto& key : request.stateAttributes.getAllKeys())
            xml->setAttribute (key, request.stateAttributes[key]);

        juce::AudioProcessor::copyXmlToBinary (*xml, state);
        setState (plugin, state);
    }

    for (const auto& name : request.parameters.getAllKeys())
        setParameter (plugin, name, request.parameters[name]);
}

class PluginWindow : public juce::DocumentWindow
{
    static constexpr int smallestEditorSide = 50;

public:
    explicit PluginWindow (juce::AudioPluginInstance& plugin)
        : DocumentWindow (plugin.getName(), juce::Colours::black, closeButton | minimiseButton)
    {
        setUsingNativeTitleBar (true);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());

        // For a plug-in without a window of its own, the framework's VST3 client makes a view of nothing, 10 pixels
        // square. The host's list of parameters serves instead.
        if (editor == nullptr || editor->getWidth() < smallestEditorSide || editor->getHeight() < smallestEditorSide)
        {
            // The unsuitable editor goes before its substitute is made.
            editor.reset();
            editor = std::make_unique<juce::GenericAudioProcessorEditor> (plugin);
            editor->setSize (480, 420);
        }

        // The window now owns the editor and deletes it; the second argument fits the window to
        // the editor's size.
        setContentOwned (editor.release(), true);
        setResizable (true, false);
        setTopLeftPosition (40, 60);
        setVisible (true);
    }

    // Only ends the loop in showWindow, which then destroys the window and the player on its way
    // out.
    void closeButtonPressed() override { juce::MessageManager::getInstance()->stopDispatchLoop(); }
};

void showWindow (juce::AudioPluginInstance& plugin, const Sound& sound, const juce::File& screenshot)
{
    constexpr int untilNeedlesHaveRisenMs = 3100;
    const auto isForScreenshot = screenshot != juce::File();

    // Made before the window and so destroyed after it: the editor is gone before the sound stops.
    // A screenshot needs moving meters but no sound card, so the player then runs on its timer.
    const Player player (plugin, sound, ! isForScreenshot);
    PluginWindow window (plugin);
    juce::MemoryOutputStream png;

    const auto shoot = [&]
    {
        // On X11 the framework frees a snapshot by detaching shared memory that it never attached, and the server's
        // refusal ends the program. So the snapshot is never freed: the program ends soon after anyway.
        const auto* const snapshot = new juce::Image (juce::createSnapshotOfNativeWindow (window.getWindowHandle()));
        // The picture goes into memory, and the file is written after the loop, where a Refusal
        // can travel straight to main instead of through the framework's event handling.
        juce::PNGImageFormat().writeImageToStream (*snapshot, png);
        window.closeButtonPressed();
    };

    if (isForScreenshot)
        juce::Timer::callAfterDelay (untilNeedlesHaveRisenMs, shoot);

    juce::MessageManager::getInstance()->runDispatchLoop();

    // Closing the window before the delay has passed leaves the stream empty, which counts as a
    // failure too.
    if (isForScreenshot && (png.getDataSize() == 0 || ! writeFileSafely (screenshot, png.getData(), png.getDataSize())))
        throw Refusal ("Cannot write " + screenshot.getFullPathName());
}

void run (Request request)
{
    // Comes before loading, so a wrong file name is reported without starting the plug-in.
    const auto sound =
        request.input == juce::File() ? generateSound (request.generatedChannels) : readSound (request.input);
    const auto plugin = load (request.module);
    applySettings (*plugin, request);

    // With no display there is no window to show, so the run becomes a render. For a program in
    // build/bin the file is build/rendered.wav.
    if (request.output == juce::File() && juce::Desktop::getInstance().isHeadless())
    {
        if (request.screenshot != juce::File())
            throw Refusal ("A screenshot needs a display.");

        request.output =
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("../rendered.wav");
    }

    // An output file takes precedence over the window, and so over a screenshot.
    if (request.output == juce::File())
    {
        showWindow (*plugin, sound, request.screenshot);
        return;
    }

    writeSound (render (*plugin, sound), request.output);
    std::cout << "Rendered " << request.output.getFullPathName() << std::endl;
}
} // namespace
} // namespace host

int main (int argc, char** argv)
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // Answered before the framework starts, wherever it stands among the arguments.
    if (arguments.contains ("--help"))
    {
        std::cout << host::usage;
        return 0;
    }

    try
    {
        host::keepToOwnDisplay();
        // Lives inside the try block, so the framework has shut down before a handler prints. The
        // plug-in, a local of run, is gone earlier still.
        const juce::ScopedJuceInitialiser_GUI framework;
        host::run (host::parse (arguments));
        return 0;
    }
    catch (const host::Refusal& refusal)
    {
        std::cerr << refusal.what() << std::endl;
        return 1;
    }
}
