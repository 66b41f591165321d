/*
 * Lays out and drives the editor's panel. The constructor creates two rows of parameter groups,
 * six focus shades and the top-bar parts, and wires the page tabs and the scroller to selectPage.
 * placeGroups turns the current page into a strip offset and places or parks each group. setZoom
 * rescales the groups and places them again, while enterFocus and leaveFocus animate one group to
 * the centre over shades and back. Model values arrive through updateParameter and refreshAll;
 * out-of-view groups are only marked stale and refresh when next placed.
 */
#include "EditorPanel.h"
#include "EditorArt.h"
#include "host/TonvexAudioProcessor.h"
#include "model/ParameterTable.h"

namespace
{
    constexpr int numStripSlots = 15;
    constexpr int focusMoveMs = 200;
    const juce::Colour darkShade { 0x77000000 };

    // The strip's page starts (strip units), pages 1..13.
    constexpr int pageStarts[13] = { 0, 954, 1204, 1908, 2072, 2196, 3030, 3734, 3858, 4562, 5516, 5640, 5640 };
}

EditorPanel::EditorPanel (TonvexAudioProcessor& p)
    : processor (p),
      // The logos are shown smaller than drawn: scaled once a process, with high quality, not at every paint.
      wordmark (EditorArt::getScaled (EditorArt::logoWordmark, 165, 25, juce::Graphics::highResamplingQuality)),
      mark (EditorArt::getScaled (EditorArt::logoMark, 47, 23, juce::Graphics::highResamplingQuality))
{
    // Every pixel is the panel's own: nothing behind it needs painting.
    setOpaque (true);

    libraryButton.setBounds (6, 4, 36, 36);
    display.setBounds (44, 2, 217, 46);
    addAndMakeVisible (libraryButton);
    addAndMakeVisible (display);
    addAndMakeVisible (appBar);

    for (int slot = 0; slot < GroupClass::numSlots; ++slot)
    {
        groupsA.add (new GroupClass (processor, slot, 0));
        // Layer B's slot 0 gets id -1, which keeps it invisible and skipped by placeGroups.
        groupsB.add (new GroupClass (processor, slot == 0 ? -1 : slot, 1));
    }

    for (auto* list : { &groupsA, &groupsB })
        for (int slot = 0; slot < numStripSlots; ++slot)
        {
            auto* group = (*list)[slot];
            group->onFocusRequest = [this] (GroupClass& g) { enterFocus (g); };

            if (group->getId() >= 0)
                addAndMakeVisible (group);
        }

    // The layer-mode group is wired and made visible on its own, outside the strip loop above.
    auto& layerMode = *groupsA[GroupClass::layerModeGroup];
    layerMode.onFocusRequest = [this] (GroupClass& g) { enterFocus (g); };
    addAndMakeVisible (layerMode);

    // Shade 0 is transparent and marks where the focused group started; shades 1..5 are dark.
    shades.add (new GroupImg (juce::Colours::transparentBlack));
    for (int i = 0; i < 5; ++i)
        shades.add (new GroupImg (darkShade));

    // A click on one of the four shades around the focused group leaves the focus view.
    for (int i = 0; i < shades.size(); ++i)
    {
        addChildComponent (shades[i]);
        if (i >= 1 && i <= 4)
            shades[i]->onClick = [this] { leaveFocus(); };
    }

    addAndMakeVisible (scroller);
    addAndMakeVisible (grip);

    appBar.onPageTab = [this] (int tabPage) { selectPage (tabPage); };
    scroller.onPositionChange = [this] (int position) { selectPage (appBar.pageAtPosition (position)); };

    placeGroups();
}

EditorPanel::~EditorPanel()
{
    // Stops any focus move without jumping the group to its end position, since the panel is going
    // away.
    animator.cancelAllAnimations (false);
}

//==============================================================================
bool EditorPanel::isPage (int p) noexcept
{
    return (p >= 1 && p <= 13) || p == 100;
}

int EditorPanel::pageStart (int p) noexcept
{
    if (p >= 1 && p <= 13)
        return pageStarts[p - 1];

    // Page 100 starts at -10000. Every group's offset then becomes 10000 or more, so each is
    // parked unless the width exceeds offset × scale; -1 marks no page.
    return p == 100 ? -10000 : -1;
}

void EditorPanel::selectPage (int p)
{
    if (! isPage (p))
        return;

    page = p;
    placeGroups();
}

void EditorPanel::placeGroups()
{
    const int start = pageStart (page);
    const int width = getWidth();

    for (int layer = 0; layer < 2; ++layer)
    {
        auto& list = layer == 0 ? groupsA : groupsB;

        for (int slot = 0; slot < numStripSlots; ++slot)
        {
            auto* group = list[slot];

            // The focused group keeps its centred position, and id -1 slots are never placed.
            if (group->getId() < 0 || group == getFocusGroup())
                continue;

            const int e = groupX[slot] - start;
            const float s = group->getScale();

            // Parked when the left edge lies before the page start or past the panel width after
            // scaling. On page 2 (start 954), slot 1 at x 0 gives e = -954 and is parked; slot 2
            // at x 954 gives e = 0 and sits at the left edge.
            if (e < 0 || (float) e * s > (float) width)
            {
                group->park();
                continue;
            }

            // Checked before placing, so a group placed for the first time, or marked stale while
            // out of view, is filled from the model.
            const bool firstPlacing = ! group->isBuilt();
            group->setBaseBounds ((float) e, (float) (layer == 0 ? groupYA[slot] : groupYB[slot]),
                                  (float) groupW[slot], (float) groupH[slot]);

            // A group comes into view showing the current program.
            if (firstPlacing || group->isStale())
                showModel (*group);
        }
    }
}

void EditorPanel::setZoom (float z)
{
    // The focus view is closed first. leaveFocus calls back in here with focusActive already
    // false, so this does not loop.
    if (focusActive)
        leaveFocus();

    zoom = z;

    for (auto* list : { &groupsA, &groupsB })
        for (int slot = 0; slot < GroupClass::numSlots - 1; ++slot)
            if (slot != GroupClass::layerModeGroup)
                (*list)[slot]->setScale (z);

    groupsA[GroupClass::layerModeGroup]->setLargeLayout (false);
    placeGroups();

    scroller.toFront (false);
    grip.toFront (false);
}

//==============================================================================
float EditorPanel::focusScale() const
{
    int displayWidth = 0;

    if (auto* d = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayWidth = d->totalArea.getWidth();

    // Primary display width picks the scale: over 2000 pixels gives 1.5, 1600..2000 gives 1.3 (a
    // 1920-wide screen), and narrower screens or no display give 1.0.
    return displayWidth > 2000 ? 1.5f : (displayWidth > 1599 ? 1.3f : 1.0f);
}

void EditorPanel::enterFocus (GroupClass& group)
{
    // Ignored while a move runs or a group is already focused, so repeated requests cannot stack
    // two focus views.
    if (animator.isAnimating() || focusActive)
        return;

    focusActive = true;
    focusGroup = &group;

    const auto from = group.getBounds();
    shades[0]->showAt (from);

    if (group.getId() == GroupClass::layerModeGroup)
    {
        group.setScale (1.0f);
        group.setLargeLayout (true);
    }
    else
    {
        group.setScale (focusScale());
    }

    // The size is read after the rescale. e and f centre the group and are clamped to 0 when it is
    // larger than the panel: width 1200 and gw 700 give e = 250.
    const int gw = group.getWidth(), gh = group.getHeight();
    const int width = getWidth(), height = getHeight();
    const int e = juce::jmax (0, (width - gw) / 2), f = juce::jmax (0, (height - gh) / 2);
    group.setBounds (from.withSize (gw, gh));

    // Shades 1 and 2 cover the columns left and right of the target, 3 and 4 the parts above and
    // below it, and 5 the target itself.
    shades[1]->showAt ({ 0, 0, e, height });
    shades[2]->showAt ({ gw + e, 0, width - gw - e, height });
    shades[3]->showAt ({ e, 0, gw, f });
    shades[4]->showAt ({ e, f + gh, gw, height - f - gh });
    shades[5]->showAt ({ e, f, gw, gh });

    for (int i = 0; i < shades.size(); ++i)
        shades[i]->showFor (i == 5 ? focusMoveMs : 0);

    group.toFront (false);
    animator.animateComponent (&group, { e, f, gw, gh }, 1.0f, focusMoveMs, false, 1.0, 1.0);
}

void EditorPanel::leaveFocus()
{
    if (animator.isAnimating() || ! focusActive)
        return;

    // Cleared before setZoom, so its own leaveFocus check finds nothing to leave and placeGroups
    // puts the former focus group back on the strip.
    focusActive = false;

    for (auto* shade : shades)
        shade->hide();

    if (focusGroup != nullptr && focusGroup->getId() == GroupClass::layerModeGroup)
        focusGroup->setLargeLayout (false);

    focusGroup = nullptr;
    setZoom (zoom >= 0.1f && zoom <= 1.5f ? zoom : 1.5f);
}

//==============================================================================
void EditorPanel::updateParameter (int index, int value, bool forceRefresh)
{
    StsCont* control = nullptr;
    GroupClass* group = nullptr;

    if (juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters))
    {
        // Layer B indices lie 512 above layer A's, so index % 512 finds the shared group id and
        // index < 512 picks the row: index 700 uses entry 188 in groupsB.
        const int id = processor.getController().getTable().parameterGroup (index % 512);

        if (id <= 0 || id >= GroupClass::numSlots)
            return;

        group = (index < 512 ? groupsA : groupsB)[id];
    }
    else if (index == ParameterTable::sliderLatch1Index || index == ParameterTable::sliderLatch2Index)
    {
        group = groupsA[0];
    }

    // A group whose controls are not made yet shows the model when they are.
    if (group == nullptr || ! group->isBuilt() || (control = group->findControl (index)) == nullptr)
        return;

    // Forgetting the shown value makes setControlValue redraw even an unchanged value.
    if (forceRefresh)
        control->forgetShownValue();

    group->setControlValue (*control, value);
}

GroupClass& EditorPanel::getGroup (int layer, int slot)
{
    auto& group = *(layer == 0 ? groupsA : groupsB)[slot];

    if (! group.isBuilt() || group.isStale())
    {
        group.build();
        showModel (group);
    }

    return group;
}

bool EditorPanel::isShown (const GroupClass& group) const noexcept
{
    return group.isBuilt() && (group.isInView() || group.getId() == GroupClass::layerModeGroup);
}

void EditorPanel::refreshAll()
{
    // Out of view, a program change only marks a group: it shows the model when it comes back.
    for (auto* list : { &groupsA, &groupsB })
        for (auto* group : *list)
        {
            if (isShown (*group))
                showModel (*group);
            else
                group->setStale (true);
        }
}

void EditorPanel::showModel (GroupClass& group)
{
    const auto& controller = processor.getController();

    for (auto* control : group.getControls())
    {
        const int index = control->getModelIndex();

        if (index == ParameterTable::sliderLatch1Index || index == ParameterTable::sliderLatch2Index)
            control->showValue (controller.getValue (index), {});
        else
            group.setControlValue (*control, controller.getValue (index));
    }

    group.refreshSliders();
    group.setStale (false);
}

void EditorPanel::updateSliders()
{
    groupsA[0]->refreshSliders();
}

void EditorPanel::updateLatch (int which, int value)
{
    if (auto* latch = groupsA[0]->findControl (which == 0 ? ParameterTable::sliderLatch1Index
                                                          : ParameterTable::sliderLatch2Index))
        latch->showValue (value, {});
}

//==============================================================================
void EditorPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (juce::Colour (0xff141414));
    g.fillRect (0, 0, getWidth(), topBarHeight);

    // A hairline closes the top bar off from the strip below.
    g.setColour (juce::Colour (0xff262628));
    g.drawHorizontalLine (topBarHeight - 1, 0.0f, (float) getWidth());

    g.drawImageAt (wordmark, 926, 1);
    // Opacity 0x9c/255, about 0.61, applies to the mark drawn next.
    g.setOpacity ((float) 0x9c / 255.0f);
    g.drawImageAt (mark, 1098, 3);
}

void EditorPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    appBar.setBounds (267, 0, w - 267, topBarHeight);

    // Below 55 pixels only the 54-pixel top bar fits, so the scroller and grip are hidden; the
    // grip still learns the size.
    const bool stripShown = h >= 55;
    scroller.setVisible (stripShown);
    grip.setVisible (stripShown);

    if (stripShown)
    {
        scroller.setBounds (0, h - 14, w - 52, 14);
        grip.setBounds (w - 52, h - 14, 52, 14);
    }

    grip.setOwnerSize (w, h);

    // While a group is focused the strip is left alone; leaveFocus places it again through
    // setZoom.
    if (! focusActive)
        placeGroups();
}
