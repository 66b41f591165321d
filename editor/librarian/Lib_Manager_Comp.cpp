/*
 * Builds the library window's content, with a title bar, two page buttons and a library page and a
 * preset bank page that are each created on first request and owned here. showPage swaps which
 * page is visible and parks the other one off-screen. Tool clicks and each page's "DONE" leave
 * through onToolClicked, with "DONE" sent as the hide code. Desktop file drags are filtered by
 * extension and shown with an overlay, and a drop switches to the library page and passes the
 * program files to it. Presses in the title bar strip drag the top-level window.
 */
#include "Lib_Manager_Comp.h"
#include "editor/EditorFonts.h"

namespace
{
    bool isProgramFile (const juce::String& path)
    {
        // The semicolon list matches any of the four extensions, so "bank.p12b" passes and
        // "notes.txt" does not.
        return juce::File (path).hasFileExtension ("syx;p12p;p12b;p12l");
    }
}

Lib_Manager_Comp::Lib_Manager_Comp (TonvexAudioProcessor& p, FileMan& f)
    : processor (p), files (f)
{
    // The id passed to a page button's click is ignored, because each button always opens its own
    // page.
    libraryButton.onClick = [this] (int) { showPage (libraryPage); };
    presetBankButton.onClick = [this] (int) { showPage (presetBankPage); };
    addAndMakeVisible (libraryButton);
    addAndMakeVisible (presetBankButton);

    // The member is read at click time, so a callback set after construction (as the window sets
    // it) is used, and an empty one is skipped.
    tools.onToolClicked = [this] (int code) { if (auto callback = onToolClicked) callback (code); };
    addAndMakeVisible (tools);

    setSize (1000, 620);
    // This creates the library page at once, while the preset bank page waits until it is first
    // shown.
    showPage (libraryPage);
}

Lib_Manager_Comp::~Lib_Manager_Comp() = default;

LibClass& Lib_Manager_Comp::getLibraryPage()
{
    // Created hidden with addChildComponent. When showPage asks for it, page already names it, so
    // resized() gives it its bounds.
    if (library == nullptr)
    {
        library = std::make_unique<LibClass> (processor, files);
        library->onDone = [this] { pageDone(); };
        addChildComponent (*library);
        resized();
    }

    return *library;
}

Plugin_Bank& Lib_Manager_Comp::getPresetBankPage()
{
    if (presetBank == nullptr)
    {
        presetBank = std::make_unique<Plugin_Bank> (processor, files);
        presetBank->onDone = [this] { pageDone(); };
        addChildComponent (*presetBank);
        resized();
    }

    return *presetBank;
}

void Lib_Manager_Comp::showPage (Page newPage)
{
    page = newPage;
    title = page == libraryPage ? "LIBRARY" : "PRESET BANK";

    juce::Component& shown = page == libraryPage ? static_cast<juce::Component&> (getLibraryPage())
                                                 : static_cast<juce::Component&> (getPresetBankPage());

    // The page not being shown is hidden and moved off-screen at a token size, so it cannot catch
    // clicks or paint.
    for (auto* other : { static_cast<juce::Component*> (library.get()), static_cast<juce::Component*> (presetBank.get()) })
        if (other != nullptr && other != &shown)
        {
            other->setBounds (-1000, -1000, 20, 20);
            other->setVisible (false);
        }

    // presetBank cannot be null here, because getPresetBankPage just ran for this page.
    if (page == presetBankPage)
        presetBank->showCurrentEntry();

    libraryButton.setLit (page == libraryPage);
    presetBankButton.setLit (page == presetBankPage);
    // Bounds are set before the page is made visible, so it never appears at a stale size.
    resized();
    shown.setVisible (true);
    repaint();
}

void Lib_Manager_Comp::pageDone()
{
    // The page's "DONE" is the window's hide tool.
    if (auto callback = onToolClicked)
        callback (WinMovCan::hideCode);
}

//==============================================================================
bool Lib_Manager_Comp::isInterestedInFileDrag (const juce::StringArray& dragged)
{
    // The window accepts a drag if any one path is a program file, and the drop then keeps only
    // those paths.
    return std::any_of (dragged.begin(), dragged.end(), isProgramFile);
}

void Lib_Manager_Comp::fileDragEnter (const juce::StringArray&, int, int)
{
    fileHover = true;
    repaint();
}

void Lib_Manager_Comp::fileDragExit (const juce::StringArray&)
{
    fileHover = false;
    repaint();
}

void Lib_Manager_Comp::filesDropped (const juce::StringArray& dropped, int, int)
{
    fileHover = false;
    juce::StringArray programFiles;

    for (const auto& path : dropped)
        if (isProgramFile (path))
            programFiles.add (path);

    // Showing the library page guarantees library exists before loadFiles is called. It also
    // repaints, which clears the hover overlay.
    showPage (libraryPage);
    library->loadFiles (programFiles);
}

//==============================================================================
void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, barY, getWidth(), barHeight);
    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (EditorFonts::arial (15.0f));
    g.drawText ("PROPHET 12 : " + title, 0, barY, getWidth(), barHeight, juce::Justification::centred);

    g.setColour (juce::Colour (0xff222122));
    // A 2 px line just above pageY separates the bar area from the page.
    g.fillRect (0, pageY - 2, getWidth(), 2);
}

void Lib_Manager_Comp::paintOverChildren (juce::Graphics& g)
{
    // The overlay is drawn only while a file drag hovers, and it is drawn over the page's own
    // children.
    if (! fileHover)
        return;

    g.setColour (juce::Colour (0x3337a6c8));
    g.fillRect (getLocalBounds().withTrimmedTop (pageY));
    g.setColour (juce::Colour (0xff37a6c8));
    g.drawRect (getLocalBounds().withTrimmedTop (pageY), 3);
    g.setFont (EditorFonts::arial (18.0f, juce::Font::bold));
    g.drawText ("Drop program, bank or library files to add them to the library",
                getLocalBounds().withTrimmedTop (pageY), juce::Justification::centred);
}

void Lib_Manager_Comp::resized()
{
    // The tools sit 6 px from the right edge, centred on the bar's middle at y = 14.
    tools.setTopLeftPosition (getWidth() - tools.getWidth() - 6, barY + barHeight / 2 - tools.getHeight() / 2);
    libraryButton.setBounds (16, 30, 130, 26);
    presetBankButton.setBounds (154, 30, 130, 26);

    // Visible pages fill everything below pageY. For example, a 1000 x 620 window gives a 1000 x
    // 558 page.
    for (auto* shown : { static_cast<juce::Component*> (library.get()), static_cast<juce::Component*> (presetBank.get()) })
        if (shown != nullptr && shown->isVisible())
            shown->setBounds (0, pageY, getWidth(), getHeight() - pageY);

    // A page made hidden takes its place as soon as it is shown.
    if (library != nullptr && page == libraryPage)
        library->setBounds (0, pageY, getWidth(), getHeight() - pageY);

    if (presetBank != nullptr && page == presetBankPage)
        presetBank->setBounds (0, pageY, getWidth(), getHeight() - pageY);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    // Only presses above y = 24 (barY + barHeight) start a drag. Nothing is dragged when this
    // component is itself the top-level one.
    if (auto* window = getTopLevelComponent(); window != this && e.y < barY + barHeight)
        dragger.startDraggingComponent (window, e.getEventRelativeTo (window));
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    // Testing the press position, not the current one, lets a drag that began in the bar continue
    // after the pointer leaves it.
    if (auto* window = getTopLevelComponent(); window != this && e.mouseDownPosition.y < barY + barHeight)
        dragger.dragComponent (window, e.getEventRelativeTo (window), nullptr);
}
