/*
 * Shows the link's MIDI traffic as a filtered, scrolling list. The constructor switches the tap on
 * and the destructor switches it off. A timer calls update, which moves the tap's copies into log,
 * and refreshList rebuilds shown, a vector of pointers to the log lines whose kind bit is set in
 * kindMask. showCounts rebuilds the info line from the log's counts, the tap's missed count, the
 * paused count and the last save outcome. Saves go through fileMan asynchronously and report back
 * through saved.
 */
#include "MidiMonitorPanel.h"
#include "EditorFonts.h"
#include "device/MidiCntrState.h"

namespace
{
    // At 20 reads per second the tap is drained every 50 ms.
    constexpr int readsPerSecond = 20;
    constexpr int margin = 12, listTop = 62, switchStep = 96;
    const juce::Colour boxFill (0xf015222a), boxLine (0xdd457089), textColour (0xfff3f3f3);
    const juce::Colour outColour (0xffffc2a6), inColour (0xff76bdd2);

    // Indexed by the kind number, so entry k must label the switch that setKindShown toggles for
    // kind k.
    const char* const kindNames[MidiMonitorLog::numKinds] = { "NRPN", "Programs", "SysEx", "Notes", "Controllers", "Other" };

    juce::String countText (juce::int64 outgoing, juce::int64 incoming)
    {
        // For example, countText (3, 5) gives "3 out / 5 in".
        return juce::String (outgoing) + " out / " + juce::String (incoming) + " in";
    }
}

//==============================================================================
MidiMonitorPanel::MidiMonitorPanel (MidiCntrState& c, bool withClose)
    : controller (c), log (c.getTable()), fileMan (c.getApplicationDataFolder()), hasClose (withClose)
{
    setOpaque (false);

    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff0b0f12));
    list.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff2c3b44));
    list.setOutlineThickness (1);
    addAndMakeVisible (list);

    pauseButton.onClick = [this] (int) { setPaused (! paused); };
    clearButton.onClick = [this] (int) { clear(); };
    saveSysexButton.onClick = [this] (int) { saveSysex(); };
    saveTextButton.onClick = [this] (int) { saveText(); };
    closeButton.onClick = [this] (int) { if (auto callback = onClose) callback(); };

    // All five buttons become children. CLOSE stays hidden without hasClose, and resized skips
    // hidden buttons, so the rest close up to the right edge.
    for (auto* button : { &pauseButton, &clearButton, &saveSysexButton, &saveTextButton, &closeButton })
    {
        button->setButtonBounds (0, 0, 84, 18, true);
        addChildComponent (button);
        button->setVisible (button != &closeButton || hasClose);
    }

    for (int k = 0; k < MidiMonitorLog::numKinds; ++k)
    {
        // Switch ids 10 and up stay clear of the dialog buttons' ids 1 to 5. Each switch starts
        // on, matching kindMask's initial all-bits value.
        auto* button = kindSwitches.add (new StsBut (kindNames[k], 10 + k, StsBut::checkKind));
        button->setButtonBounds (0, 0, 100, 18, true);
        button->setState (true);
        button->onClick = [this, k] (int) { setKindShown ((MidiMonitorLog::Kind) k, ! isKindShown ((MidiMonitorLog::Kind) k)); };
        addAndMakeVisible (button);
    }

    // Watching starts now: the tap copies the link's messages while a monitor exists.
    controller.getPorts().getTap().setEnabled (true);
    // Fills the info line before the first timer tick.
    showCounts();
    startTimerHz (readsPerSecond);
}

MidiMonitorPanel::~MidiMonitorPanel()
{
    stopTimer();
    controller.getPorts().getTap().setEnabled (false);
}

//==============================================================================
void MidiMonitorPanel::timerCallback()
{
    update();
}

void MidiMonitorPanel::update()
{
    const auto droppedBefore = log.getNumDropped();
    const auto linesBefore = log.getLines().size();
    // While paused the log is told not to keep lines, but taken still counts the messages so they
    // can be reported as arriving while paused.
    const int taken = log.takeFrom (controller.getPorts().getTap(), ! paused);

    if (taken == 0)
        return;

    // The list is rebuilt only when lines were added or dropped. A batch the log only counts
    // leaves it alone. A change in the dropped count forces a rebuild so that shown keeps no
    // pointer to a removed line.
    if (paused)
        pausedCount += taken;
    else if (log.getLines().size() != linesBefore || log.getNumDropped() != droppedBefore)
        refreshList();

    showCounts();
}

void MidiMonitorPanel::refreshList()
{
    // Follow the newest line unless the user scrolled back to read.
    const bool following = shown.empty() || list.getRowContainingPosition (4, list.getHeight() - 4) < 0
                        || list.getRowContainingPosition (4, list.getHeight() - 4) >= (int) shown.size() - 1;

    // Rebuilt in full from the log on every change, so shown never mixes old and new filters.
    shown.clear();

    for (const auto& line : log.getLines())
        if (isKindShown (line.kind))
            shown.push_back (&line);

    list.updateContent();

    if (following && ! shown.empty())
        list.scrollToEnsureRowIsOnscreen ((int) shown.size() - 1);

    list.repaint();
}

void MidiMonitorPanel::showCounts()
{
    using Direction = MidiTap::Direction;
    auto& tap = controller.getPorts().getTap();

    infoText = "Clock " + countText (log.getClockCount (true), log.getClockCount (false))
             + "    Active sensing " + countText (log.getSensingCount (true), log.getSensingCount (false));

    // Sums the tap's missed messages in both directions.
    if (const auto missed = tap.getMissed (Direction::toInstrument) + tap.getMissed (Direction::fromInstrument); missed > 0)
        infoText << "    " << juce::String (missed) << " not shown (monitor busy)";

    if (pausedCount > 0)
        infoText << "    " << juce::String (pausedCount) << " while paused";

    if (saveOutcome.isNotEmpty())
        infoText << "    " << saveOutcome;

    // Repaints only the strip from y 30 down to listTop (62), where the info text is drawn at y
    // 36.
    repaint (0, 30, getWidth(), listTop - 30);
}

//==============================================================================
void MidiMonitorPanel::setPaused (bool shouldPause)
{
    paused = shouldPause;
    pauseButton.setText (paused ? "RESUME" : "PAUSE");
    pauseButton.setState (paused);
}

void MidiMonitorPanel::clear()
{
    log.clear();
    pausedCount = 0;
    saveOutcome.clear();
    refreshList();
    showCounts();
}

void MidiMonitorPanel::setKindShown (MidiMonitorLog::Kind kind, bool isShown)
{
    // For example, kind 2 is bit 4: hiding it clears that bit, and showing it sets the bit again.
    const int bit = 1 << (int) kind;
    kindMask = isShown ? (kindMask | bit) : (kindMask & ~bit);
    kindSwitches[(int) kind]->setState (isShown);
    refreshList();
}

juce::StringArray MidiMonitorPanel::getShownLines() const
{
    juce::StringArray texts;

    for (const auto* line : shown)
        texts.add (log.lineText (*line));

    return texts;
}

//==============================================================================
void MidiMonitorPanel::saveSysex()
{
    const auto bytes = log.sysexBytes();

    // With nothing to save, no dialog opens and the outcome goes straight to the info line.
    if (bytes.isEmpty())
    {
        saveOutcome = "No SysEx to save.";
        showCounts();
        return;
    }

    // The dialog finishes later, and the panel may be deleted by then. In that case the
    // SafePointer is null and the result is dropped.
    juce::Component::SafePointer<MidiMonitorPanel> safe (this);
    fileMan.chooseAndSave (FileMan::saveMonitorSysex, "MIDI Monitor", bytes, [safe] (const juce::Result& result)
    {
        if (safe != nullptr)
            safe->saved (result, "SysEx");
    });
}

void MidiMonitorPanel::saveText()
{
    // Only kinds currently switched on are written, as UTF-8 bytes with no terminator.
    const auto text = log.text (kindMask);
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

    juce::Component::SafePointer<MidiMonitorPanel> safe (this);
    fileMan.chooseAndSave (FileMan::saveMonitorText, "MIDI Monitor", bytes, [safe] (const juce::Result& result)
    {
        if (safe != nullptr)
            safe->saved (result, "Text");
    });
}

void MidiMonitorPanel::saved (const juce::Result& result, const juce::String& what)
{
    // The outcome stays in the info line until the next save or a clear.
    saveOutcome = result.wasOk() ? what + " saved." : what + " not saved: " + result.getErrorMessage();
    showCounts();
}

//==============================================================================
int MidiMonitorPanel::getNumRows()
{
    return (int) shown.size();
}

void MidiMonitorPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // Rows outside shown draw nothing.
    if (! juce::isPositiveAndBelow (row, (int) shown.size()))
        return;

    const auto& line = *shown[(size_t) row];
    g.fillAll (row % 2 == 0 ? juce::Colour (0xff0f1418) : juce::Colour (0xff0b0f12));

    g.setFont (EditorFonts::arial (12.5f));
    g.setColour (juce::Colour (0xff8d9aa2));
    // The columns are: time from 8 to 98, direction from 100 to 136, and text from 140 to width -
    // 8.
    g.drawText (log.timeText (line.timeMs), 8, 0, 90, height, juce::Justification::centredLeft, false);

    g.setColour (line.outgoing ? outColour : inColour);
    g.drawText (line.outgoing ? "OUT" : "IN", 100, 0, 36, height, juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (0xffe6e6e6));
    g.drawText (line.text, 140, 0, width - 148, height, juce::Justification::centredLeft, true);
}

void MidiMonitorPanel::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (2.0f);
    g.setColour (boxFill);
    g.fillRoundedRectangle (box, 8.0f);
    g.setColour (boxLine);
    g.drawRoundedRectangle (box, 8.0f, 2.0f);

    g.setColour (textColour);
    g.setFont (EditorFonts::arial (15.0f, juce::Font::bold));
    g.drawText ("MIDI Monitor", margin, 8, 160, 20, juce::Justification::centredLeft, false);

    g.setFont (EditorFonts::arial (12.0f));
    g.setColour (juce::Colour (0xffa8b4bb));
    // Places the info text just right of the last kind switch.
    const int infoX = margin + switchStep * MidiMonitorLog::numKinds + 8;
    g.drawText (infoText, infoX, 36, getWidth() - infoX - margin, 18, juce::Justification::centredLeft, true);
}

void MidiMonitorPanel::resized()
{
    // Buttons are placed right to left, each 84 wide with an 8 px gap. With width 1000 and CLOSE
    // hidden, SAVE TEXT lands at 904, SAVE .SYX at 812, CLEAR at 720 and PAUSE at 628.
    int x = getWidth() - margin;

    for (auto* button : { &closeButton, &saveTextButton, &saveSysexButton, &clearButton, &pauseButton })
    {
        if (! button->isVisible())
            continue;

        x -= 84;
        button->setButtonBounds (x, 11, 84, 18, true);
        x -= 8;
    }

    for (int k = 0; k < kindSwitches.size(); ++k)
        kindSwitches[k]->setButtonBounds (margin + switchStep * k, 36, switchStep - 4, 18, true);

    list.setBounds (margin, listTop, getWidth() - 2 * margin, getHeight() - listTop - margin);
}
