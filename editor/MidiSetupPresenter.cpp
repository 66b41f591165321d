/*
 * Drives the MIDI setup page for an owner component. show(true) creates the page over the owner,
 * wires each page callback to a method here, fills the page from the controller and probes the
 * instrument. show(false) syncs the port file and destroys the page. Most handlers forward to the
 * controller and save the settings, while refresh and refreshStatus do nothing while the page is
 * closed. A search reports back through a weak reference, so a presenter destroyed mid-search is
 * simply skipped.
 */
#include "MidiSetupPresenter.h"
#include "device/MidiCntrState.h"

MidiSetupPresenter::MidiSetupPresenter (MidiCntrState& c, juce::Component& o)
    : controller (c), owner (o)
{
}

MidiSetupPresenter::~MidiSetupPresenter() = default;

void MidiSetupPresenter::show (bool shouldShow)
{
    // Repeated calls with the current state do nothing.
    if (shouldShow == (page != nullptr))
        return;

    if (! shouldShow)
    {
        controller.syncPortFile (1);
        page.reset();
        return;
    }

    // The callbacks capture this. That holds because the page is owned here and cannot outlive the
    // presenter.
    page = std::make_unique<MIDI_Setup> (controller);
    auto& setup = *page;
    setup.onInputChosen = [this] (int position) { chooseInputPort (position); };
    setup.onOutputChosen = [this] (int position) { chooseOutputPort (position); };
    setup.onClockChanged = [this] (bool on) { setClockOption (on); };
    setup.onTotalRecallChanged = [this] (bool on) { setTotalRecallOption (on); };
    setup.onOk = [this] { closeWithOk(); };
    setup.onFindInstrument = [this] { findInstrument(); };
    setup.onOpenMonitor = [this] { if (auto callback = onOpenMonitor) callback(); };
    setup.getSync().onDelaysChanged = [this] (int mode, const juce::Array<int>& delays) { setDelays (mode, delays); };
    setup.setClock (controller.isClockOn());
    setup.setTotalRecall (controller.isTotalRecallOn());
    setup.getSync().setLatencyValues (0, controller.getDelayMode(), controller.getRateIndex(), controller.getDelays());

    // The page covers the owner's whole area, and toFront (false) raises it without taking focus.
    setup.setBounds (owner.getLocalBounds());
    owner.addAndMakeVisible (setup);
    setup.toFront (false);
    refresh();

    // A search started earlier is still running, so the new page shows its progress text.
    if (controller.getSearch().getFinder() != nullptr && controller.getSearch().getFinder()->isSearching())
        setup.showSearchText ("Looking for the instrument...");

    controller.requestGlobals();
}

void MidiSetupPresenter::refresh()
{
    if (page == nullptr)
        return;

    auto& ports = controller.getPorts();
    ports.refreshPortNames (true);
    ports.refreshPortNames (false);

    // The page shows the remembered choice.
    const auto inputs = ports.getPortNames (true), outputs = ports.getPortNames (false);
    const auto& remembered = controller.getPortSettings();
    page->setPortLists (inputs, outputs);
    // indexOf gives -1 for a remembered name that is no longer listed, so +1 selects position 0
    // (NONE). A remembered input at index 2 becomes position 3.
    page->setSelected (inputs.indexOf (remembered[0]) + 1, outputs.indexOf (remembered[1]) + 1);
    refreshStatus();
}

void MidiSetupPresenter::refreshStatus()
{
    if (page == nullptr)
        return;

    const auto lamp = [&ports = controller.getPorts()] (bool isInput)
    {
        switch (ports.linkState (isInput))
        {
            case MIDI_PORTS_Control::LinkState::open: return MIDI_Setup::Lamp::open;
            case MIDI_PORTS_Control::LinkState::lost: return MIDI_Setup::Lamp::lost;
            case MIDI_PORTS_Control::LinkState::closed: break;
        }

        // Any state other than open or lost, including closed, shows a dark lamp.
        return MIDI_Setup::Lamp::dark;
    };

    page->setLamps (lamp (true), lamp (false));

    if (statusText != nullptr)
        page->showStatus (statusText());

    page->refreshGlobals();
}

void MidiSetupPresenter::chooseInputPort (int position)
{
    controller.selectInputPort (position);
    controller.requestGlobals();
    controller.saveSettings();

    // Only the side that changed is set; the other side keeps the page's current selection.
    if (page != nullptr)
        page->setSelected (position, page->getSelectedOutput());
}

void MidiSetupPresenter::chooseOutputPort (int position)
{
    controller.selectOutputPort (position);
    controller.requestGlobals();
    controller.saveSettings();

    if (page != nullptr)
        page->setSelected (page->getSelectedInput(), position);
}

void MidiSetupPresenter::setClockOption (bool on)
{
    controller.setClockOn (on);
    controller.requestGlobals();
    controller.saveSettings();
}

void MidiSetupPresenter::setTotalRecallOption (bool on)
{
    // Unlike the clock switch, this one does not probe the instrument.
    controller.setTotalRecallOn (on);
    controller.saveSettings();
}

void MidiSetupPresenter::setDelays (int delayMode, const juce::Array<int>& delays)
{
    // The delays are handed over but not saved here.
    controller.setDelays (delayMode, delays);
}

void MidiSetupPresenter::closeWithOk()
{
    controller.requestGlobals();
    controller.saveSettings();

    if (onCloseRequest != nullptr)
        onCloseRequest();
}

void MidiSetupPresenter::findInstrument()
{
    if (page != nullptr)
        page->showSearchText ("Looking for the instrument...");

    juce::WeakReference<MidiSetupPresenter> safe (this);

    controller.getSearch().find ([safe] (std::vector<InstrumentFinder::Match> matches)
    {
        if (auto* presenter = safe.get())
            presenter->searchFinished (matches);
    });
}

void MidiSetupPresenter::searchFinished (const std::vector<InstrumentFinder::Match>& matches)
{
    juce::String text ("No Prophet 12 Module answered.");

    if (! matches.empty())
    {
        // Only the first match is connected. If connectTo fails, the text reports that the ports
        // went away.
        const auto& found = matches.front();
        text = controller.getSearch().connectTo (found) ? "Found: " + found.input.name + " / " + found.output.name
                                            : juce::String ("The instrument's ports went away.");
    }

    // Refreshes first so the page lists the newly selected ports before showing the outcome.
    refresh();

    if (page != nullptr)
        page->showSearchText (text);
}
