// Writes the factory-program resource: four banks of 99 programs of our own,
// wrapped in the resource layout the plug-in embeds.
//
//     make_factory_programs <output path>
//
// The output depends on nothing but this file and the model code it links (a
// fixed-seed generator, no clock, no floating point), so running it again must
// give the committed model/factory/Ph12_factory.dat byte for byte.
//
// Every program starts from the init program. Only bytes that carry a named
// parameter are ever changed, always within that parameter's range; the
// unnamed bytes are the instrument's own and keep the init's values. The name
// and the library category are the two exceptions, written through their own
// paths.

#include "model/DSI_Program.h"
#include "model/FactoryBanks.h"
#include "model/ParameterTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace
{
//==============================================================================
// Parameter positions within one layer (add 512 for layer B).
namespace P
{
    constexpr int pitch = 0, fine = 4, level = 8, shape = 12, waveL = 16, waveR = 20, shapeMod = 28;
    constexpr int fm = 32, am = 36, sub = 40, slop = 44, glide = 48, oscSync = 52;
    // From here on, most single bytes carry one parameter for the whole layer rather than one per
    // oscillator.
    constexpr int glideOn = 73, bendUp = 74, bendDown = 75;
    constexpr int air = 76, girth = 77, hack = 78, decimate = 79, drive = 80;
    // Parameters that exist once per oscillator sit in runs of four consecutive bytes. A helper
    // writes member k (0 to 3) at base + k, and pitch at 0 with fine at 4 leaves room for exactly
    // four.
    constexpr int lpfFreq = 85, lpfReso = 86, lpfKey = 87, lpfFourPole = 88;
    constexpr int hpfFreq = 89, hpfReso = 90, hpfKey = 91;
    constexpr int panSpread = 92, volume = 93, feedbackAmount = 94, feedbackTune = 95;
    // Delays, LFOs and envelopes repeat the four-wide runs. delayPan sits apart from the other
    // delay bytes, at 164.
    constexpr int delayTime = 96, delayClockRate = 100, delayAmount = 104, delayFeedback = 108, delaySync = 112;
    constexpr int delayLowPass = 116, delayHighPass = 120, delayPan = 164;
    constexpr int lfoFreq = 128, lfoSyncRate = 132, lfoShape = 136, lfoAmount = 140, lfoDest = 144;
    constexpr int lfoSync = 148, lfoNoteReset = 152, lfoSlew = 156;
    constexpr int envAmount = 168, envVelocity = 172, envDelay = 176;
    constexpr int envAttack = 180, envDecay = 184, envSustain = 188, envRelease = 192;
    constexpr int env3Dest = 196, env4Dest = 197, envRepeat = 198;
    // Source, amount and destination of a modulation slot are each 16 bytes apart. Slot s
    // therefore uses 206 + s, 222 + s and 238 + s, for s from 0 to 15.
    constexpr int modSource = 206, modAmount = 222, modDest = 238;
    constexpr int distortion = 254, bpm = 256;
    constexpr int unison = 257, unisonDetune = 258, unisonMode = 259, unisonKeys = 260;
    constexpr int arpMode = 294, arpRange = 295, arpOn = 296, arpLatch = 297, arpDivide = 298;
    constexpr int arpRepeats = 299, arpLockNotes = 300, lockNoteCount = 301;
    // The 32 arpeggiator step notes fill 306 to 337, ending just where the 32 step velocities
    // begin at 338.
    constexpr int arpNote = 306, arpVelocity = 338;
    constexpr int splitPoint = 424, layerMode = 425;
}

// Oscillator shapes, modulation sources and destinations by their values.
enum Shape { off, saw, pulse, triangle, sine, tines, mellow, church, muted, nasal, boing, gothic,
             // The enumerators' numeric values are the values written into the oscillator shape
             // bytes, starting with off at 0.
             ahhh, shrill, ohhhh, buzzzz, meh, redNoise, whiteNoise, violetNoise };

// Enumerators without an initialiser continue by one from the last given value, so lpfEnvSrc is 9
// and env4Src is 12.
enum Source { noSource = 0, lfo1Src = 5, lfo2Src, lfo3Src, lfo4Src, lpfEnvSrc, vcaEnvSrc, env3Src,
              env4Src, modWheel = 14, aftertouch = 19, velocity = 23, noteNumber = 24, randomSrc = 25 };

// Gaps in the numbering are values this tool never writes. osc1Am is 21 and allAm jumps to 25,
// while airDest through feedbackDest run on from allSlop's 30 as 31 to 43.
enum Dest { noDest = 0, osc1Freq = 1, osc2Freq, osc3Freq, osc4Freq, allFreq, osc1Level, osc2Level,
            osc3Level, osc4Level, osc1ShapeMod, osc2ShapeMod, osc3ShapeMod, osc4ShapeMod, allShapeMod,
            subLevel, osc1Fm, osc2Fm, osc3Fm, osc4Fm, allFm, osc1Am, allAm = 25, allSlop = 30,
            airDest, girthDest, hackDest, decimateDest, driveDest, lpfCutoff, lpfResonance, hpfCutoff,
            hpfResonance, vcaDest, panDest, panSpreadDest, feedbackDest, delay1Amount = 45,
            delayAllTime = 53, lfo1FreqDest = 62, lfo1AmountDest = 66, lpfEnvAmountDest = 70 };

// Added as an index to the four-wide envelope runs, so lpfEnv is the first member of each run and
// env4 the fourth.
enum Envelope { lpfEnv, vcaEnv, env3, env4 };
// The LFO shape byte takes these values, 0 to 7, directly.
enum LfoShape { lfoTriangle, lfoRevSaw, lfoSaw, lfoSquare, lfoPulse1, lfoPulse2, lfoPulse3, lfoRandom };

// Category values start at 1; makeProgram writes them as a raw byte at
// ProgramFormat::categoryOffset.
enum Category { keys = 1, organs, strings, softLead, brightLead, resLead, syncLead, softBass,
                brightBass, resBass, subBass, brass, instruments, evolution, motion, synth, vox,
                bells, harmonics, sequence, percussion, noise, soundFx, pads, arpeggiator };

// The instrument's character waves (wave L/R) are the oscillator shapes
// Tines..Meh counted from 0.
constexpr int characterWave (Shape s) { return (int) s - (int) tines; }

// Oscillator pitch 24 is the instrument's normal octave.
constexpr int basePitch = 24;

// Exit code 2 marks a generation failure, apart from the usage error that main reports with 1.
// main writes the output only after every check has passed, so a failure before that point leaves
// the target path untouched.
[[noreturn]] void fail (const juce::String& message)
{
    std::fprintf (stderr, "make_factory_programs: %s\n", message.toRawUTF8());
    std::exit (2);
}

//==============================================================================
// A fixed-seed generator with our own range and shuffle, so that the output
// does not depend on the standard library's distributions.
class Rng
{
public:
    // The whole generator state is one 64-bit counter, so the same seed always replays the same
    // sequence of draws.
    explicit Rng (std::uint64_t seed) : state (seed) {}

    std::uint64_t next()
    {
        // Each call advances the counter by a fixed constant, then scrambles a copy of it with
        // shifts, xors and multiplies. Overflow wraps modulo 2^64, as unsigned arithmetic defines.
        auto z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // Inclusive at both ends. For example, range (3, 6) takes next() modulo 4 and adds 3, giving
    // 3, 4, 5 or 6.
    int range (int lo, int hi)              { return lo + (int) (next() % (std::uint64_t) (hi - lo + 1)); }
    // range (0, 99) has 100 outcomes, so chance (30) is true for exactly 30 of them.
    bool chance (int percent)               { return range (0, 99) < percent; }
    // around (110, 10) draws from 100 to 120 inclusive. The result can fall outside a parameter's
    // range; Layer::set then clamps it.
    int around (int centre, int spread)     { return range (centre - spread, centre + spread); }

    // Picks uniformly over the elements, so an element listed twice is twice as likely, as tines
    // is in keysSound. Every caller here passes a non-empty vector.
    template <typename T>
    const T& pick (const std::vector<T>& items)     { return items[(size_t) range (0, (int) items.size() - 1)]; }

    // Fisher-Yates from the back: position i swaps with a random position from 0 to i. The
    // elements stay the same and only their order changes; vectors of size 0 or 1 are left as they
    // are.
    template <typename T>
    void shuffle (std::vector<T>& items)
    {
        for (int i = (int) items.size() - 1; i > 0; --i)
            std::swap (items[(size_t) i], items[(size_t) range (0, i)]);
    }

private:
    std::uint64_t state;
};

//==============================================================================
// Writes the parameters of one layer of a record. Each write goes through the
// parameter table: a byte without a parameter name is refused (it belongs to
// the instrument), and a value is held within the parameter's range.
class Layer
{
public:
    // The record and table are held by reference and must outlive the Layer. layerOffset is 0 for
    // layer A or ProgramFormat::layerSize for layer B.
    Layer (ProgramRecord& r, int layerOffset, const ParameterTable& t)
        : record (r), offset (layerOffset), table (t) {}

    void set (int index, int value)
    {
        // Indices are layer-relative P:: positions; adding the offset gives the absolute byte. The
        // name check uses that absolute byte, so a byte named in layer A but not in layer B is
        // refused when writing B.
        const int at = offset + index;

        // A write to an unnamed byte stops the whole run instead of silently touching the
        // instrument's own data.
        if (table.parameterName (at).isEmpty())
            fail ("byte " + juce::String (at) + " carries no parameter");

        // Step notes may read -1 but are stored as bytes: keep them 0..127.
        const int lo = juce::jmax (0, (int) table.parameterMin (at));
        // Out-of-range values are clamped, not rejected. With a 0..127 parameter, 140 is stored as
        // 127 and -5 as 0, so builders may pass rng.around results without checking them.
        record[(size_t) at] = (juce::uint8) juce::jlimit (lo, (int) table.parameterMax (at), value);
    }

    // Reads back the stored byte as 0 to 255, after any clamping that set did.
    int get (int index) const   { return record[(size_t) (offset + index)]; }

    // Signed parameters store value + 127 (or + 64 for shape mod).
    void setSigned (int index, int value)   { set (index, value + 127); }

    //==============================================================================
    void osc (int k, Shape shape, int pitch, int level, int detune = 0)
    {
        // Shape is stored as the Shape enumerator's value. Fine tune is written as 50 plus detune,
        // so a detune of 0 stores 50 and -4 stores 46.
        set (P::shape + k, shape);
        set (P::pitch + k, pitch);
        set (P::level + k, level);
        set (P::fine + k, 50 + detune);
    }

    // The wave L and R bytes take the character-wave index, so ahhh becomes 7 and meh becomes 11.
    // A shape below tines would give a negative index, which set clamps to 0 or above.
    void waves (int k, Shape left, Shape right, int shapeModulation)
    {
        set (P::waveL + k, characterWave (left));
        set (P::waveR + k, characterWave (right));
        set (P::shapeMod + k, shapeModulation);
    }

    // Leaves all four oscillators off, at level 0 and the normal octave. A builder that then calls
    // osc only for the oscillators it wants hears none of the init program's oscillators.
    void silenceOscillators()
    {
        for (int k = 0; k < 4; ++k)
            osc (k, off, basePitch, 0);
    }

    // Four-pole is the default; passing false writes 0 to the pole byte.
    void lowPass (int cutoff, int resonance, int keyAmount, bool fourPole = true)
    {
        set (P::lpfFreq, cutoff);
        set (P::lpfReso, resonance);
        set (P::lpfKey, keyAmount);
        set (P::lpfFourPole, fourPole ? 1 : 0);
    }

    // Writes only cutoff and resonance; the high-pass key byte keeps whatever was there before.
    void highPass (int cutoff, int resonance = 0)
    {
        set (P::hpfFreq, cutoff);
        set (P::hpfReso, resonance);
    }

    // e selects the member within each four-wide envelope run. The envelope amount is a separate
    // byte, set through envelopeAmount. velocityAmount defaults to 0, which overwrites any earlier
    // velocity setting for that envelope.
    void envelope (Envelope e, int attack, int decay, int sustain, int release, int velocityAmount = 0)
    {
        set (P::envAttack + e, attack);
        set (P::envDecay + e, decay);
        set (P::envSustain + e, sustain);
        set (P::envRelease + e, release);
        set (P::envVelocity + e, velocityAmount);
    }

    // The VCA envelope's amount is plain; the others are signed around 127.
    void envelopeAmount (Envelope e, int amount)
    {
        // A signed amount is stored as amount + 127: 40 becomes 167 and -100 becomes 27. set still
        // clamps that sum to the parameter's range.
        if (e == vcaEnv)
            set (P::envAmount + e, amount);
        else
            setSigned (P::envAmount + e, amount);
    }

    void modEnvelope (Envelope e, Dest destination, int amount, int attack, int decay, int sustain, int release)
    {
        // env3 writes env3Dest, and every other envelope value writes env4Dest. All callers here
        // pass env3.
        set (e == env3 ? P::env3Dest : P::env4Dest, destination);
        envelopeAmount (e, amount);
        envelope (e, attack, decay, sustain, release);
    }

    // k is the LFO index, 0 to 3. A plain LFO always gets 0 in its sync byte, which undoes an
    // earlier syncedLfo on the same k.
    void lfo (int k, int frequency, LfoShape shape, int amount, Dest destination)
    {
        set (P::lfoFreq + k, frequency);
        set (P::lfoShape + k, shape);
        set (P::lfoAmount + k, amount);
        set (P::lfoDest + k, destination);
        set (P::lfoSync + k, 0);
    }

    // Calls lfo first, so the sync byte is written 0 and then 1. The free frequency byte is left
    // at 0, and the clock rate byte carries the setting instead.
    void syncedLfo (int k, int clockRate, LfoShape shape, int amount, Dest destination)
    {
        lfo (k, 0, shape, amount, destination);
        set (P::lfoSync + k, 1);
        set (P::lfoSyncRate + k, clockRate);
        set (P::lfoNoteReset + k, 1);
    }

    // slot is a modulation slot from 0 to 15, and amount is signed, so 30 is stored as 157.
    // performanceRoutings takes slots 0 and 3 and builders use 0 or 4, so a builder that writes
    // slot 0 replaces the default wheel routing.
    void route (int slot, Source source, int amount, Dest destination)
    {
        set (P::modSource + slot, source);
        setSigned (P::modAmount + slot, amount);
        set (P::modDest + slot, destination);
    }

    // Each tap's low-pass and high-pass bytes are fixed at 100 and 10. Pan defaults to 64;
    // spaceDelays overrides it with 20 and 108 for its two taps.
    void delay (int k, int time, int amount, int feedback, int pan = 64)
    {
        set (P::delayTime + k, time);
        set (P::delayAmount + k, amount);
        set (P::delayFeedback + k, feedback);
        set (P::delayLowPass + k, 100);
        set (P::delayHighPass + k, 10);
        set (P::delayPan + k, pan);
    }

    // A delay that follows the clock; rate 5 is an eighth note.
    void clockedDelay (int k, int clockRate, int amount, int feedback)
    {
        // Writes time 0 through delay, then turns sync on with the given clock rate. Callers here
        // pass rates from 4 to 7.
        delay (k, 0, amount, feedback);
        set (P::delaySync + k, 1);
        set (P::delayClockRate + k, clockRate);
    }

    // Writes all five bytes, so a zero argument clears that character effect rather than keeping
    // the init value.
    void character (int air, int girth, int hack, int decimate, int drive)
    {
        set (P::air, air);
        set (P::girth, girth);
        set (P::hack, hack);
        set (P::decimate, decimate);
        set (P::drive, drive);
    }

    // One drift amount for all four oscillators.
    void slop (int amount)
    {
        for (int k = 0; k < 4; ++k)
            set (P::slop + k, amount);
    }

    // One voice that glides between notes, the way a monophonic lead or bass plays.
    void mono (int glideAmount, int detune = 0)
    {
        // Writes 1 to the unison byte. Unison mode is 1 only when detune is above 0, and glide is
        // switched on only when glideAmount is above 0. So mono (0) in subBassSound gives glide
        // off and mode 0.
        set (P::unison, 1);
        set (P::unisonMode, detune > 0 ? 1 : 0);
        set (P::unisonDetune, detune);
        set (P::unisonKeys, 4);   // last note, no retrigger: legato lines
        set (P::glideOn, glideAmount > 0 ? 1 : 0);

        for (int k = 0; k < 4; ++k)
            set (P::glide + k, glideAmount);
    }

    // Up and down are written separately; soundFxSound's bendRange (12, 24) uses a larger down
    // value than up.
    void bendRange (int up, int down)
    {
        set (P::bendUp, up);
        set (P::bendDown, down);
    }

    // Also writes the program tempo byte, so whichever comes last wins between arpeggiate and a
    // direct bpm write.
    void arpeggiate (int mode, int octaves, int divide, int repeats, int tempo, bool latch)
    {
        set (P::arpOn, 1);
        set (P::arpMode, mode);
        set (P::arpRange, octaves);
        set (P::arpDivide, divide);
        set (P::arpRepeats, repeats);
        set (P::arpLatch, latch ? 1 : 0);
        set (P::bpm, tempo);
    }

private:
    // Not owned: the caller's record, modified in place.
    ProgramRecord& record;
    // Absolute start of this layer within the record.
    const int offset;
    const ParameterTable& table;
};

//==============================================================================
// The sound of each category. Each builder starts from what the init program
// left in the layer and gets its own variations from the generator; `variant`
// is the index of the noun in the program's name, for categories whose nouns
// name different instruments.
using Builder = void (*) (Layer&, Rng&, int variant);

// Runs on layer A before every style's builder, and again on layer B whenever B is rebuilt. Each
// builder therefore starts from these defaults and may overwrite them.
void performanceRoutings (Layer& l, Rng& rng)
{
    // The wheel brings in vibrato, pressure opens the filter: what a player
    // expects of any program before its own routings.
    l.lfo (0, rng.around (110, 10), lfoTriangle, 0, allFreq);
    // LFO 1 above is written with amount 0, so it is silent until this slot-0 routing lets the
    // wheel raise its amount, drawn here from 22 to 38.
    l.route (0, modWheel, rng.around (30, 8), lfo1AmountDest);
    // Slot 3 holds the pressure routing. No builder in this file writes slot 3, so this routing
    // survives in every style.
    l.route (3, aftertouch, rng.around (30, 10), lpfCutoff);
    // Two up and two down; brightLeadSound and soundFxSound replace it afterwards.
    l.bendRange (2, 2);
}

void spaceDelays (Layer& l, Rng& rng, int amount)
{
    // Two long, cross-panned delays with feedback read as a room.
    l.delay (0, rng.around (150, 30), amount, rng.around (70, 15), 20);
    // The second tap is drawn around 200 against the first's 150, pans to 108 against 20, and runs
    // 5 lower in amount: an amount of 35 gives taps of 35 and 30.
    l.delay (1, rng.around (200, 30), amount - 5, rng.around (75, 15), 108);
}

void echo (Layer& l, Rng& rng, int amount)
{
    // A single tap on delay 1 with centre pan 64. The second delay keeps whatever an earlier step
    // or the init program left.
    l.delay (0, rng.around (110, 40), amount, rng.around (45, 15));
}

void keysSound (Layer& l, Rng& rng, int)
{
    // tines appears twice among five choices, so it is picked two times in five.
    const Shape body = rng.pick (std::vector<Shape> { tines, mellow, sine, triangle, tines });
    l.osc (0, body, basePitch, 110);
    l.osc (1, rng.chance (50) ? sine : tines, basePitch + 12, rng.around (45, 15), rng.around (0, 3));
    // Resonance is drawn from 0 to 20 and filter key amount fixed at 64. The last argument false
    // writes 0 to the pole byte.
    l.lowPass (rng.around (85, 15), rng.around (10, 10), 64, false);
    l.envelopeAmount (lpfEnv, rng.around (40, 15));
    l.envelope (lpfEnv, 0, rng.around (55, 12), rng.around (30, 15), rng.around (35, 8), 60);
    l.envelope (vcaEnv, 0, rng.around (70, 10), rng.around (45, 20), rng.around (40, 8), rng.around (70, 15));
    // LFO 2 (index 1) goes to pan or VCA with equal chance, leaving LFO 1 for the wheel vibrato.
    l.lfo (1, rng.around (120, 20), lfoTriangle, rng.around (15, 10), rng.chance (50) ? panDest : vcaDest);
    echo (l, rng, rng.around (25, 10));
}

void organSound (Layer& l, Rng& rng, int)
{
    // Drawbar-like footages: sub octave, unison, octave and twelfth.
    const Shape tone = rng.pick (std::vector<Shape> { sine, church, triangle, sine });
    // With basePitch 24 these are pitches 12, 24, 36 and 43: an octave is 12 semitones and the
    // twelfth is 19.
    const int footages[] = { basePitch - 12, basePitch, basePitch + 12, basePitch + 19 };

    // Each drawbar level is drawn on its own, from 50 to 120.
    for (int k = 0; k < 4; ++k)
        l.osc (k, tone, footages[k], rng.range (50, 120));

    l.lowPass (rng.around (135, 15), 0, 64, false);
    l.envelopeAmount (lpfEnv, 0);
    // Attack and decay 0 with sustain 127 on both envelopes, so the level stays put while a key is
    // held.
    l.envelope (vcaEnv, 0, 0, 127, rng.around (10, 5));
    l.envelope (lpfEnv, 0, 0, 127, 10);
    l.lfo (1, rng.around (170, 20), lfoTriangle, rng.around (35, 10), panDest);
    l.character (0, rng.around (20, 15), 0, 0, rng.around (25, 20));

    // osc3Level is oscillator index 2, the octave footage at pitch 36. The click's decay is drawn
    // from 17 to 33.
    if (rng.chance (50))   // key-click percussion on the third drawbar
        l.modEnvelope (env3, osc3Level, rng.around (70, 15), 0, rng.around (25, 8), 0, 10);
}

void stringsSound (Layer& l, Rng& rng, int)
{
    // Oscillators 1 and 2 are detuned in opposite directions by 3 to 6 each. Their fine bytes land
    // between 44 and 47 and between 53 and 56.
    l.osc (0, saw, basePitch, 100, -rng.range (3, 6));
    l.osc (1, saw, basePitch, 100, rng.range (3, 6));
    // In 40 of 100 rolls the pulse sits an octave above the saws.
    l.osc (2, pulse, basePitch + (rng.chance (40) ? 12 : 0), rng.around (60, 20));
    l.lowPass (rng.around (90, 12), rng.around (10, 8), 70, false);
    l.envelopeAmount (lpfEnv, rng.around (20, 10));
    l.envelope (lpfEnv, rng.around (45, 15), 70, 100, rng.around (60, 10));
    l.envelope (vcaEnv, rng.around (45, 20), 70, 118, rng.around (62, 10), 30);
    l.lfo (1, rng.around (60, 15), lfoTriangle, rng.around (35, 10), osc3ShapeMod);
    // panSpread is a per-layer byte with no helper, so it is written with set directly.
    l.set (P::panSpread, rng.around (85, 20));
    l.slop (rng.around (12, 6));
    spaceDelays (l, rng, rng.around (35, 10));
}

void softLeadSound (Layer& l, Rng& rng, int)
{
    l.osc (0, rng.chance (50) ? triangle : sine, basePitch + 12, 115);
    l.osc (1, saw, basePitch + 12, rng.around (35, 15), rng.around (0, 4));
    l.lowPass (rng.around (70, 12), rng.around (25, 12), 80);
    l.envelopeAmount (lpfEnv, rng.around (25, 10));
    l.envelope (lpfEnv, rng.around (10, 8), 60, 70, 40);
    l.envelope (vcaEnv, rng.around (10, 8), 60, 115, rng.around (35, 10), 40);
    // Glide is drawn from 25 to 55. Detune defaults to 0, so the unison mode byte is written 0.
    l.mono (rng.around (40, 15));
    // Overwrites slot 0 from performanceRoutings with a deeper wheel amount, drawn from 32 to 48.
    l.route (0, modWheel, rng.around (40, 8), lfo1AmountDest);
    echo (l, rng, rng.around (40, 10));
}

void brightLeadSound (Layer& l, Rng& rng, int)
{
    l.osc (0, saw, basePitch + 12, 120);
    l.osc (1, rng.chance (50) ? pulse : saw, basePitch + 12, 110, rng.range (4, 9));
    l.lowPass (rng.around (115, 15), rng.around (30, 15), 90);
    l.envelopeAmount (lpfEnv, rng.around (30, 10));
    l.envelope (lpfEnv, 0, 50, 90, 35);
    l.envelope (vcaEnv, 0, 60, 120, rng.around (30, 8), 40);
    // Detune is drawn from 18 to 42, always above 0, so this lead always gets unison mode 1.
    l.mono (rng.around (20, 15), rng.around (30, 12));
    l.character (rng.around (20, 15), 0, rng.around (20, 15), 0, rng.around (40, 20));
    // Bend down becomes 12 while bend up stays 2.
    l.bendRange (2, 12);
    echo (l, rng, rng.around (35, 10));
}

void resLeadSound (Layer& l, Rng& rng, int)
{
    l.osc (0, saw, basePitch + 12, 120);
    l.osc (1, pulse, basePitch, rng.around (70, 20), rng.around (0, 5));
    // A low cutoff, drawn from 43 to 67, with resonance from 90 to 120; the filter envelope amount
    // below, from 60 to 90, opens it.
    l.lowPass (rng.around (55, 12), rng.around (105, 15), 90);
    l.envelopeAmount (lpfEnv, rng.around (75, 15));
    l.envelope (lpfEnv, 0, rng.around (55, 12), rng.around (40, 20), 40, 70);
    l.envelope (vcaEnv, 0, 60, 115, 35, 40);
    l.mono (rng.around (30, 15));
    // The distortion byte lies outside the oscillator and filter groups; it is drawn from 5 to 45.
    l.set (P::distortion, rng.around (25, 20));
    echo (l, rng, rng.around (30, 10));
}

void syncSound (Layer& l, Rng& rng, int)
{
    // Oscillator 2 is hard-synced to oscillator 1; sweeping its pitch gives the
    // tearing formant of a sync lead.
    l.osc (0, saw, basePitch + 12, 60);
    // Pitch 43 to 60, which is 7 to 24 semitones above oscillator 1; this sets the starting point
    // that env3 then sweeps.
    l.osc (1, saw, basePitch + 12 + rng.range (7, 24), 120);
    // P::oscSync + 1 is oscillator 2's member of the sync run.
    l.set (P::oscSync + 1, 1);
    // env3 sweeps oscillator 2's pitch, and slot 4 below lets the wheel push it further.
    l.modEnvelope (env3, osc2Freq, rng.around (60, 20), 0, rng.around (60, 15), rng.around (30, 20), 40);
    l.route (4, modWheel, rng.around (45, 15), osc2Freq);
    l.lowPass (rng.around (115, 15), rng.around (20, 15), 80);
    l.envelope (vcaEnv, 0, 60, 118, 35, 30);
    l.mono (rng.around (15, 10));
    l.set (P::distortion, rng.around (20, 15));
}

// Shared by the three bass styles. Both main oscillators sit at pitch 12, the sub level is drawn
// from 45 to 95 and the filter key amount is 40. The caller chooses cutoff and resonance and sets
// the filter envelope afterwards.
void bassBody (Layer& l, Rng& rng, Shape main, int cutoff, int resonance)
{
    l.osc (0, main, basePitch - 12, 120);
    l.osc (1, rng.chance (50) ? saw : pulse, basePitch - 12, rng.around (60, 20), rng.around (0, 4));
    l.set (P::sub, rng.around (70, 25));
    l.lowPass (cutoff, resonance, 40);
    l.envelope (vcaEnv, 0, rng.around (60, 10), rng.around (100, 15), rng.around (12, 5), 70);
    // range (0, 15) can draw 0, in which case mono also switches glide off.
    l.mono (rng.range (0, 15));
}

void softBassSound (Layer& l, Rng& rng, int)
{
    bassBody (l, rng, rng.chance (50) ? triangle : sine, rng.around (45, 10), rng.around (10, 8));
    l.envelopeAmount (lpfEnv, rng.around (25, 10));
    l.envelope (lpfEnv, 0, rng.around (50, 10), 50, 15);
}

void brightBassSound (Layer& l, Rng& rng, int)
{
    bassBody (l, rng, saw, rng.around (65, 12), rng.around (40, 15));
    l.envelopeAmount (lpfEnv, rng.around (55, 15));
    l.envelope (lpfEnv, 0, rng.around (38, 10), rng.around (35, 15), 15, 80);
    l.character (0, rng.around (30, 20), 0, 0, rng.around (45, 20));
}

void resBassSound (Layer& l, Rng& rng, int)
{
    bassBody (l, rng, saw, rng.around (32, 10), rng.around (112, 12));
    l.envelopeAmount (lpfEnv, rng.around (85, 15));
    l.envelope (lpfEnv, 0, rng.around (35, 10), rng.around (10, 10), 12, 90);
    l.set (P::distortion, rng.around (35, 20));
}

void subBassSound (Layer& l, Rng& rng, int)
{
    // Pitches 12 and 0, with the sub byte fixed at 120. mono (0) below gives glide off.
    l.osc (0, sine, basePitch - 12, 127);
    l.osc (1, triangle, basePitch - 24, rng.around (50, 20));
    l.set (P::sub, 120);
    l.lowPass (rng.around (32, 8), 0, 30);
    l.envelopeAmount (lpfEnv, rng.around (10, 8));
    l.envelope (vcaEnv, 0, 70, 127, rng.around (12, 5), 40);
    l.mono (0);
}

void brassSound (Layer& l, Rng& rng, int)
{
    l.osc (0, saw, basePitch, 115, -rng.range (2, 5));
    l.osc (1, saw, basePitch, 115, rng.range (2, 5));
    // A third saw an octave down, at level 25 to 75.
    l.osc (2, saw, basePitch - 12, rng.around (50, 25));
    l.lowPass (rng.around (58, 10), rng.around (15, 10), 70);
    l.envelopeAmount (lpfEnv, rng.around (60, 12));
    l.envelope (lpfEnv, rng.around (18, 8), rng.around (50, 10), rng.around (70, 15), 30, 80);
    l.envelope (vcaEnv, rng.around (12, 6), 60, 112, rng.around (30, 8), 50);
    l.slop (rng.around (15, 8));
    spaceDelays (l, rng, rng.around (20, 10));
}

// variant must follow the order of this style's nouns list in styles(). Reordering one without the
// other gives names the wrong sound. Variants 3 and 6 fall to the default case.
void instrumentSound (Layer& l, Rng& rng, int variant)
{
    // The nouns of this category's names, in order: Flute, Reed, Harp,
    // Marimba, Pluck, Clav, Kalimba, Oboe.
    switch (variant)
    {
        case 0: // flute: a sine with a breath of filtered noise
            l.osc (0, sine, basePitch + 12, 120);
            // White noise at level 17 to 33 is the breath. Slot 4 routes pressure to LFO 1's
            // amount, adding vibrato.
            l.osc (1, whiteNoise, basePitch, rng.around (25, 8));
            l.lowPass (rng.around (80, 10), 20, 90);
            l.envelope (vcaEnv, rng.around (18, 6), 60, 110, 30, 40);
            l.route (4, aftertouch, 40, lfo1AmountDest);
            break;
        case 1: // reed: a narrow pulse through a nasal filter
        case 7:
            // Reed plays at the normal octave and oboe (variant 7) an octave up. P::shapeMod with
            // no + k is oscillator 1's shape-mod byte.
            l.osc (0, pulse, basePitch + (variant == 7 ? 12 : 0), 120);
            l.set (P::shapeMod, rng.around (95, 15));
            l.osc (1, nasal, basePitch, rng.around (50, 20));
            l.lowPass (rng.around (75, 12), rng.around (30, 10), 80);
            l.envelope (vcaEnv, rng.around (12, 5), 60, 110, 25, 40);
            break;
        case 2: // harp and plucked strings
        case 4:
            // Harp uses a triangle and Pluck a saw. Sustain 0 on both envelopes makes each note
            // die away while held.
            l.osc (0, variant == 2 ? triangle : saw, basePitch, 120);
            l.osc (1, shrill, basePitch + 12, rng.around (40, 15));
            l.lowPass (rng.around (75, 15), 10, 90);
            l.envelopeAmount (lpfEnv, 50);
            l.envelope (lpfEnv, 0, rng.around (45, 10), 0, 45);
            l.envelope (vcaEnv, 0, rng.around (80, 10), 0, rng.around (60, 10), 80);
            break;
        case 5: // clav: a bright pulse with a quick filter snap
            l.osc (0, pulse, basePitch, 120);
            l.set (P::shapeMod, rng.around (100, 10));
            l.lowPass (rng.around (70, 10), rng.around (50, 10), 80);
            l.envelopeAmount (lpfEnv, 70);
            l.envelope (lpfEnv, 0, 30, 20, 10);
            l.envelope (vcaEnv, 0, 55, 40, 12, 90);
            break;
        default: // marimba and kalimba: struck bars, a sine with a fast FM strike
            l.osc (0, sine, basePitch + 12, 125);
            // Marimba's second oscillator sits at pitch 55, 31 semitones above basePitch;
            // Kalimba's sits at 52. env3 drives osc1Fm with a short decay, so the FM amount is
            // applied only briefly at each note.
            l.osc (1, variant == 3 ? triangle : tines, basePitch + 24 + (variant == 3 ? 7 : 4), rng.around (40, 15));
            l.set (P::fm, rng.around (60, 20));
            l.modEnvelope (env3, osc1Fm, 90, 0, rng.around (18, 5), 0, 15);
            l.lowPass (130, 0, 64, false);
            l.envelope (vcaEnv, 0, rng.around (60, 10), 0, rng.around (45, 10), 90);
            break;
    }

    // One echo tap for every variant, drawn after the switch, so its draws follow the variant's
    // own.
    echo (l, rng, rng.around (20, 10));
}

void evolutionSound (Layer& l, Rng& rng, int)
{
    // Slow LFOs morph the character waves while the envelopes open over seconds.
    const std::vector<Shape> wavesToUse { tines, mellow, church, muted, nasal, gothic, ahhh, ohhhh, meh };

    // Three oscillators, each with its own LFO. LFO k + 1 targets oscillator k + 1's shape mod
    // through the Dest cast; for example, osc1ShapeMod + 2 is osc3ShapeMod. LFO 1 is left for the
    // wheel vibrato.
    for (int k = 0; k < 3; ++k)
    {
        l.osc (k, rng.pick (wavesToUse), basePitch + (k == 2 ? 12 : 0), rng.around (95, 20), rng.around (0, 6));
        l.waves (k, rng.pick (wavesToUse), rng.pick (wavesToUse), rng.around (64, 30));
        l.lfo (k + 1, rng.around (30, 15), rng.chance (50) ? lfoTriangle : lfoRandom, rng.around (60, 25),
               (Dest) (osc1ShapeMod + k));
        // Slew for the same LFO, drawn from 50 to 110.
        l.set (P::lfoSlew + k + 1, rng.around (80, 30));
    }

    l.lowPass (rng.around (70, 15), rng.around (30, 15), 64);
    // env3 drives cutoff with attack 70 to 110 and release 110.
    l.modEnvelope (env3, lpfCutoff, rng.around (50, 20), rng.around (90, 20), 110, 100, 110);
    l.envelope (vcaEnv, rng.around (80, 20), 90, 120, rng.around (95, 15));
    l.set (P::panSpread, rng.around (100, 20));
    spaceDelays (l, rng, rng.around (50, 12));
}

void motionSound (Layer& l, Rng& rng, int)
{
    // A tempo-synced LFO gates or sweeps the sound in time with the clock.
    l.osc (0, saw, basePitch, 115);
    l.osc (1, rng.chance (50) ? pulse : mellow, basePitch + 12, rng.around (70, 20), rng.around (0, 5));
    l.lowPass (rng.around (60, 15), rng.around (50, 20), 64);
    const bool gate = rng.chance (50);
    // Half of the rolls gate the VCA with a square, the rest sweep the cutoff with a saw; the
    // clock rate is drawn from 3 to 7.
    l.syncedLfo (1, rng.range (3, 7), gate ? lfoSquare : lfoSaw, rng.around (95, 20), gate ? vcaDest : lpfCutoff);
    l.envelope (vcaEnv, rng.around (10, 8), 70, 115, rng.around (45, 15));
    l.set (P::bpm, rng.around (115, 15));
    // Clock rate 5, 6 or 7 for the first delay tap.
    l.clockedDelay (0, rng.pick (std::vector<int> { 5, 6, 7 }), rng.around (40, 10), rng.around (50, 15));
}

void synthSound (Layer& l, Rng& rng, int)
{
    l.osc (0, rng.chance (60) ? saw : pulse, basePitch, 115);
    l.osc (1, saw, basePitch + (rng.chance (40) ? 12 : 0), 100, rng.range (3, 8));
    l.lowPass (rng.around (80, 20), rng.around (30, 20), 70);
    l.envelopeAmount (lpfEnv, rng.around (45, 20));
    l.envelope (lpfEnv, rng.range (0, 10), rng.around (55, 15), rng.around (60, 25), 35, 60);
    l.envelope (vcaEnv, rng.range (0, 10), 60, rng.around (100, 20), rng.around (40, 12), 50);
    l.slop (rng.around (10, 6));
    echo (l, rng, rng.around (25, 12));
}

void voxSound (Layer& l, Rng& rng, int)
{
    // Vowel waves with a slow sweep between "ah" and "oh".
    l.osc (0, ahhh, basePitch, 115);
    // Oscillator 1's wave L and R are ahhh and ohhhh (indices 7 and 9), with shape mod 64. LFO 2
    // then moves all shape mod.
    l.waves (0, ahhh, ohhhh, 64);
    l.osc (1, rng.chance (50) ? ohhhh : meh, basePitch, 100, rng.range (3, 7));
    l.waves (1, meh, ahhh, 64);
    l.lfo (1, rng.around (40, 12), lfoTriangle, rng.around (70, 20), allShapeMod);
    l.lowPass (rng.around (90, 12), rng.around (15, 10), 70, false);
    l.envelope (vcaEnv, rng.around (40, 15), 70, 115, rng.around (60, 12));
    // Overwrites slot 0 with a fixed wheel amount of 45.
    l.route (0, modWheel, 45, lfo1AmountDest);
    spaceDelays (l, rng, rng.around (40, 10));
}

void bellSound (Layer& l, Rng& rng, int)
{
    // Inharmonic frequency modulation dying away faster than the tone itself.
    l.osc (0, sine, basePitch + 12, 125);
    // The second sine sits 19, 28, 31 or 34 semitones above the first, at pitch 55 to 70.
    l.osc (1, sine, basePitch + 12 + rng.pick (std::vector<int> { 19, 28, 31, 34 }), rng.around (30, 15));
    // FM is drawn from 80 to 160; set clamps any draw above the parameter's maximum.
    l.set (P::fm, rng.around (120, 40));
    l.modEnvelope (env3, osc1Fm, rng.around (80, 20), 0, rng.around (55, 15), 0, 60);
    l.lowPass (140, 0, 64, false);
    l.envelope (vcaEnv, 0, rng.around (95, 15), 0, rng.around (85, 15), 60);
    spaceDelays (l, rng, rng.around (35, 10));
}

void harmonicsSound (Layer& l, Rng& rng, int)
{
    const std::vector<Shape> bright { church, gothic, shrill, buzzzz, nasal, tines };
    // Offsets above basePitch for the four oscillators. Levels fall by 20 per oscillator: 120,
    // 100, 80 and 60.
    const int partials[] = { 0, 12, 19, 24 };

    for (int k = 0; k < 4; ++k)
        l.osc (k, rng.pick (bright), basePitch + partials[k], 120 - 20 * k);

    l.lfo (1, rng.around (50, 20), lfoTriangle, rng.around (80, 20), allShapeMod);
    l.route (4, modWheel, 60, allShapeMod);
    l.lowPass (rng.around (120, 20), rng.around (20, 15), 64, false);
    l.envelope (vcaEnv, rng.around (20, 15), 80, 110, rng.around (60, 15));
    spaceDelays (l, rng, rng.around (30, 10));
}

void sequenceSound (Layer& l, Rng& rng, int)
{
    // A plucked voice driven by the arpeggiator with its own step pattern:
    // notes from a minor scale around middle C, accents on the beats.
    l.osc (0, saw, basePitch, 120);
    l.osc (1, pulse, basePitch - 12, rng.around (80, 20));
    l.lowPass (rng.around (50, 12), rng.around (60, 20), 64);
    l.envelopeAmount (lpfEnv, rng.around (70, 15));
    l.envelope (lpfEnv, 0, rng.around (30, 8), 10, 20, 70);
    l.envelope (vcaEnv, 0, rng.around (45, 10), 30, 20, 60);
    l.syncedLfo (1, 9, lfoTriangle, rng.around (30, 15), lpfCutoff);
    // Mode 0, 2 or 3, octave range 0 or 1, divide 6, repeats 0, tempo 108 to 132, latch on.
    l.arpeggiate (rng.pick (std::vector<int> { 0, 2, 3 }), rng.range (0, 1), 6, 0, rng.around (120, 12), true);
    l.set (P::arpLockNotes, 1);

    // Semitone offsets of a natural minor scale; 12, 14 and 15 repeat 0, 2 and 3 an octave up.
    const int scale[] = { 0, 2, 3, 5, 7, 8, 10, 12, 14, 15 };
    // Root 48 to 55, so the step notes run from 48 up to 55 + 15 = 70.
    const int root = 48 + rng.range (0, 7);

    for (int step = 0; step < 32; ++step)
    {
        const bool repeatOfFirstHalf = step >= 16;
        // Steps 16 to 31 read back steps 0 to 15 through get. The 32-step pattern is therefore one
        // 16-step phrase played twice.
        const int from = repeatOfFirstHalf ? l.get (P::arpNote + step - 16) : root + scale[rng.range (0, 9)];
        l.set (P::arpNote + step, from);
        // Every fourth step (0, 4, 8 and so on) gets 127; the others draw 70 to 100.
        l.set (P::arpVelocity + step, step % 4 == 0 ? 127 : rng.around (85, 15));
    }

    echo (l, rng, rng.around (30, 10));
}

void percussionSound (Layer& l, Rng& rng, int variant)
{
    // The nouns of this category's names, in order: Kick, Snare, Tom, Hat,
    // Clap, Rim, Conga, Cowbell. Every hit is a short decay with no sustain.
    l.silenceOscillators();
    l.lowPass (140, 0, 64, false);
    l.set (P::sub, 0);
    // The hat (variant 3) draws a decay from 14 to 30, the other variants from 30 to 46. Release
    // is half the decay by integer division, so 37 gives 18.
    const int decay = rng.around (variant == 3 ? 22 : 38, 8);
    l.envelope (vcaEnv, 0, decay, 0, decay / 2, 80);

    // Each of the eight variants is exactly one of the two: 0, 2, 6, 7 are tonal and 1, 3, 4, 5
    // are noisy.
    const bool tonal = variant == 0 || variant == 2 || variant == 6 || variant == 7;
    const bool noisy = variant == 1 || variant == 3 || variant == 4 || variant == 5;

    if (tonal)
    {
        // Indexed by variant. The zeros sit at noisy indices and are never read. Kick is pitch 12,
        // tom 24, conga 36 and cowbell 60.
        const int pitches[] = { basePitch - 12, 0, basePitch, 0, 0, 0, basePitch + 12, basePitch + 36 };
        l.osc (0, variant == 7 ? pulse : sine, pitches[variant], 127);
        // env3 drives all oscillator pitch with a short decay: its amount is 80 to 100 for the
        // kick and 40 to 60 for the others.
        l.modEnvelope (env3, allFreq, rng.around (variant == 0 ? 90 : 50, 10), 0, rng.around (15, 4), 0, 10);

        // The cowbell adds a second pulse 7 semitones above, at pitch 67.
        if (variant == 7)
            l.osc (1, pulse, pitches[variant] + 7, 110);
    }

    if (noisy)
    {
        // The hat writes level 0 here, leaving only violet noise; the rim uses a sine and the
        // others a triangle, all at pitch 36.
        l.osc (0, variant == 5 ? sine : triangle, basePitch + 12, variant == 3 ? 0 : 90);
        l.osc (1, variant == 3 ? violetNoise : whiteNoise, basePitch, 120);
        // High-pass cutoff is 90 to 110 for the hat and 30 to 50 for the rest.
        l.highPass (variant == 3 ? rng.around (100, 10) : rng.around (40, 10), 10);
    }

    // P::envRepeat + vcaEnv is the VCA envelope's member of the repeat run.
    if (variant == 4)   // a clap is a burst of repeated noise hits
        l.set (P::envRepeat + vcaEnv, 1);

    l.set (P::drive, rng.around (30, 15));
}

void noiseSound (Layer& l, Rng& rng, int)
{
    l.silenceOscillators();
    l.osc (0, rng.pick (std::vector<Shape> { redNoise, whiteNoise, violetNoise }), basePitch, 120);
    l.osc (1, rng.pick (std::vector<Shape> { whiteNoise, redNoise }), basePitch, rng.around (60, 25));
    l.set (P::sub, 0);
    l.lowPass (rng.around (60, 20), rng.around (70, 25), 40);
    // LFO 2 sweeps cutoff, and slew is set on that same LFO.
    l.lfo (1, rng.around (25, 15), rng.chance (50) ? lfoTriangle : lfoRandom, rng.around (90, 20), lpfCutoff);
    l.set (P::lfoSlew + 1, rng.around (90, 20));
    l.envelope (vcaEnv, rng.around (60, 30), 90, 115, rng.around (90, 15));
    l.set (P::panSpread, 110);
    spaceDelays (l, rng, rng.around (45, 12));
}

void soundFxSound (Layer& l, Rng& rng, int)
{
    // Big pitch movement, random modulation and the feedback path.
    l.osc (0, rng.pick (std::vector<Shape> { saw, pulse, boing, buzzzz, sine }), basePitch + 12, 120);
    l.osc (1, rng.pick (std::vector<Shape> { shrill, gothic, whiteNoise }), basePitch + 24, rng.around (60, 25));
    l.lfo (1, rng.around (150, 50), rng.pick (std::vector<LfoShape> { lfoRandom, lfoSquare, lfoSaw }),
           rng.around (90, 30), allFreq);
    // Amount +100 or -100 with equal chance, stored as 227 or 27.
    l.modEnvelope (env3, allFreq, rng.chance (50) ? 100 : -100, rng.around (30, 20), rng.around (80, 20), 0, 80);
    // Signed like the modulation amounts: a draw from 30 to 90 is stored as 157 to 217.
    l.setSigned (P::feedbackAmount, rng.around (60, 30));
    l.set (P::feedbackTune, rng.range (0, 48));
    l.lowPass (rng.around (100, 20), rng.around (60, 30), 64);
    l.envelope (vcaEnv, 0, 90, 110, rng.around (70, 20));
    l.bendRange (12, 24);
    l.delay (0, rng.around (90, 40), rng.around (50, 15), rng.around (80, 15));
}

void padSound (Layer& l, Rng& rng, int)
{
    const std::vector<Shape> warm { saw, mellow, tines, triangle, church, ahhh };

    // Detune is (k - 1) times a draw of 3 to 7. A draw of 5 gives -5, 0 and +5, so the outer
    // oscillators spread around an undetuned third one an octave up.
    for (int k = 0; k < 3; ++k)
        l.osc (k, rng.pick (warm), basePitch + (k == 2 ? 12 : 0), rng.around (95, 15), (k - 1) * rng.range (3, 7));

    l.lowPass (rng.around (75, 15), rng.around (20, 12), 64);
    l.envelopeAmount (lpfEnv, rng.around (25, 12));
    l.envelope (lpfEnv, rng.around (70, 15), 90, 90, 80);
    l.envelope (vcaEnv, rng.around (65, 20), 90, 120, rng.around (85, 15), 30);
    l.lfo (1, rng.around (35, 12), lfoTriangle, rng.around (25, 10), lpfCutoff);
    l.set (P::panSpread, rng.around (95, 20));
    l.slop (rng.around (15, 8));
    spaceDelays (l, rng, rng.around (45, 12));
}

void arpSound (Layer& l, Rng& rng, int)
{
    l.osc (0, rng.pick (std::vector<Shape> { saw, pulse, tines, triangle }), basePitch, 120);
    l.osc (1, rng.pick (std::vector<Shape> { sine, mellow, saw }), basePitch + 12, rng.around (60, 25), rng.range (0, 6));
    l.lowPass (rng.around (75, 15), rng.around (45, 20), 70);
    l.envelopeAmount (lpfEnv, rng.around (55, 15));
    l.envelope (lpfEnv, 0, rng.around (35, 10), 20, 30, 60);
    l.envelope (vcaEnv, 0, rng.around (50, 10), 40, rng.around (35, 10), 60);
    // Mode 0 to 4, octave range 0 to 2, divide from five listed values, repeats 0 or 1, latch on
    // in 30 of 100 rolls.
    l.arpeggiate (rng.range (0, 4), rng.range (0, 2), rng.pick (std::vector<int> { 2, 5, 6, 7, 9 }),
                  rng.range (0, 1), rng.around (118, 14), rng.chance (30));
    l.clockedDelay (0, rng.pick (std::vector<int> { 4, 5, 6 }), rng.around (40, 10), rng.around (55, 15));
}

//==============================================================================
struct Style
{
    // Written raw into the category byte.
    Category category;
    // Candidate name words. The order of nouns also sets the variant passed to build.
    std::vector<const char*> adjectives, nouns;
    Builder build;
    // Percent thresholds against one roll of 0 to 99 in arrangeLayers. Stacking takes the first
    // stackChance values and splitting the next splitChance values.
    int stackChance, splitChance;
    // Number of programs of this style in each bank. Each bank's counts must sum to
    // ProgramFormat::numSlots, which bankOrder checks.
    std::array<int, FactoryBanks::numBanks> perBank;
};

// What each bank holds of every category: bank 1 shows the instrument off,
// bank 2 leans to basses and sequences, bank 3 to played instruments, bank 4
// to textures and effects.
std::vector<Style> styles()
{
    // Built by value for each generator. The order of entries fixes pool order and the sequence of
    // draws, so reordering changes the output.
    return {
        { keys, { "Glass", "Velvet", "Dusty", "Mellow", "Satin", "Warm", "Soft", "Silver", "Lo-Fi", "Crystal", "Felt", "Sunday", "Late Night" },
          { "Keys", "E-Piano", "Tine Piano", "Keyboard", "Piano" }, keysSound, 25, 15, { 6, 3, 7, 3 } },
        { organs, { "Gospel", "Smoky", "Rock", "Jazz", "Chapel", "Perc", "Drawbar", "Dirty", "Round", "Parlour", "Cathedral" },
          { "Organ", "Drawbars", "Tonewheel" }, organSound, 0, 10, { 3, 2, 5, 2 } },
        { strings, { "Silk", "Lush", "Analog", "Chamber", "Slow", "Wide", "Golden", "Cinema", "Tender", "Frozen", "Distant", "Autumn" },
          { "Strings", "Ensemble", "Violins", "Cellos", "Section" }, stringsSound, 30, 0, { 6, 3, 6, 3 } },
        { softLead, { "Gentle", "Hollow", "Dreamy", "Quiet", "Smooth", "Liquid", "Round", "Breezy", "Calm", "Ocarina" },
          { "Lead", "Solo", "Line", "Melody", "Whistle" }, softLeadSound, 0, 0, { 4, 4, 4, 3 } },
        { brightLead, { "Razor", "Hot", "Neon", "Solar", "Fierce", "Shiny", "Electric", "Cutting", "Blazing", "Chrome" },
          { "Lead", "Solo", "Saw Lead", "Blade", "Beam" }, brightLeadSound, 0, 0, { 6, 5, 3, 3 } },
        { resLead, { "Squelch", "Acid", "Wah", "Vowel", "Peaky", "Howling", "Bubbly", "Zappy", "Singing", "Nasal" },
          { "Lead", "Solo", "Line", "Squeal" }, resLeadSound, 0, 0, { 3, 5, 2, 3 } },
        { syncLead, { "Hard", "Tearing", "Snarl", "Ripping", "Metal", "Jagged", "Rising", "Screech", "Torn" },
          { "Sync", "Sync Lead", "Sync Saw", "Sweeper" }, syncSound, 0, 0, { 3, 3, 2, 3 } },
        { softBass, { "Round", "Warm", "Velvet", "Soft", "Deep", "Mellow", "Pillow", "Muted", "Smooth", "Woody", "Cozy" },
          { "Bass", "Low End", "Bottom", "Thump" }, softBassSound, 0, 0, { 4, 5, 4, 3 } },
        { brightBass, { "Punchy", "Funky", "Snappy", "Gritty", "Biting", "Rubber", "Edgy", "Clicky", "Chunky", "Tough", "Hard" },
          { "Bass", "Bassline", "Pluck Bass", "Low Saw" }, brightBassSound, 0, 0, { 4, 5, 4, 3 } },
        { resBass, { "Acid", "Squelchy", "Wobble", "Resonant", "Bouncy", "Quack", "Rave", "Talking", "Elastic", "Gooey" },
          { "Bass", "Bassline", "Low Line", "Bass Line" }, resBassSound, 0, 0, { 3, 5, 3, 3 } },
        { subBass, { "Deep", "Low", "Earth", "Pressure", "Floor", "Heavy", "Dark", "Pure", "Sine", "Cellar" },
          { "Sub", "Quake", "Rumble", "Drop" }, subBassSound, 0, 0, { 2, 4, 2, 2 } },
        { brass, { "Bold", "Fanfare", "Analog", "Poly", "Soft", "Royal", "Brassy", "Big", "Sharp", "Mellow", "Golden" },
          { "Brass", "Horns", "Trumpets", "Stab" }, brassSound, 25, 0, { 5, 3, 5, 3 } },
        { instruments, { "Wooden", "Bamboo", "Little", "Breathy", "Folk", "Desert", "Island", "Attic", "Studio", "Village" },
          { "Flute", "Reed", "Harp", "Marimba", "Pluck", "Clav", "Kalimba", "Oboe" }, instrumentSound, 0, 0, { 3, 2, 6, 3 } },
        { evolution, { "Shifting", "Morphing", "Drifting", "Tidal", "Growing", "Breathing", "Ancient", "Cosmic", "Glacial", "Nebula", "Deep" },
          { "Evolve", "Drift", "Tides", "Bloom", "Journey", "Voyage", "Spirals" }, evolutionSound, 20, 0, { 4, 3, 3, 7 } },
        { motion, { "Pulsing", "Gated", "Rhythmic", "Stepping", "Chopped", "Throbbing", "Ticking", "Bouncing", "Shuffle", "Strobe", "Swinging" },
          { "Motion", "Pulse", "Gate", "Groove", "Pattern", "Chop" }, motionSound, 0, 0, { 4, 6, 3, 6 } },
        { synth, { "Classic", "Poly", "Analog", "Fat", "Modern", "Retro", "Wide", "Bright", "Hollow", "Juicy", "Steel", "Vintage" },
          { "Synth", "Stab", "Chords", "Saws", "Square" }, synthSound, 20, 20, { 6, 5, 5, 4 } },
        { vox, { "Choir", "Angel", "Ghost", "Human", "Airy", "Temple", "Whisper", "Mystic", "Hollow", "Monk" },
          { "Choir", "Voices", "Vox", "Aahs", "Oohs", "Chant" }, voxSound, 25, 0, { 3, 2, 3, 4 } },
        { bells, { "Glass", "Crystal", "Temple", "Tiny", "Ice", "Silver", "Wind", "Gamelan", "Golden", "Frost", "Harbor" },
          { "Bells", "Chimes", "Bell", "Toll" }, bellSound, 25, 0, { 4, 3, 6, 4 } },
        { harmonics, { "Overtone", "Prism", "Spectral", "Partial", "Shimmer", "Rainbow", "Glass", "Hollow", "Pure", "Singing" },
          { "Harmonics", "Partials", "Tones", "Spectrum" }, harmonicsSound, 0, 0, { 3, 2, 3, 5 } },
        { sequence, { "Berlin", "Dark", "Running", "Night", "Circuit", "Mirror", "Clockwork", "Minimal", "Hypno", "Electro", "Tape" },
          { "Sequence", "Seq", "Runner", "Loop", "Steps" }, sequenceSound, 0, 0, { 4, 8, 3, 5 } },
        { percussion, { "Deep", "Tight", "Analog", "Dusty", "Snappy", "Metal", "Lo-Fi", "Short", "Room", "Punchy", "Crisp" },
          { "Kick", "Snare", "Tom", "Hat", "Clap", "Rim", "Conga", "Cowbell" }, percussionSound, 0, 0, { 2, 5, 3, 4 } },
        { noise, { "Wind", "Ocean", "Static", "Rain", "White", "Storm", "Surf", "Steam", "Dust", "Radio" },
          { "Noise", "Wash", "Sweep", "Hiss", "Air" }, noiseSound, 0, 0, { 2, 2, 2, 5 } },
        { soundFx, { "Laser", "Robot", "Alien", "Alarm", "Sonar", "Space", "Radar", "Glitch", "Siren", "Warp" },
          { "FX", "Zap", "Signal", "Beacon", "Call" }, soundFxSound, 0, 0, { 2, 3, 2, 6 } },
        { pads, { "Velvet", "Warm", "Glacial", "Amber", "Silk", "Dusk", "Ethereal", "Floating", "Dream", "Midnight", "Aurora", "Lush", "Calm", "Hazy", "Golden" },
          { "Pad", "Haze", "Cloud", "Warmth", "Horizon", "Veil", "Glow" }, padSound, 35, 0, { 9, 6, 8, 7 } },
        { arpeggiator, { "Bubble", "Sparkle", "Running", "Cascade", "Spiral", "Rain", "Tumbling", "Glitter", "Neon", "Skipping", "Rolling" },
          { "Arp", "Arpeggio", "Arps", "Ripple" }, arpSound, 0, 0, { 4, 5, 5, 5 } },
    };
}

//==============================================================================
struct Name
{
    juce::String text;
    // Index into the style's nouns, passed to the builder as variant.
    int noun;
};

// Adjective-noun pairs of at most 16 characters that repeat no word stem, in
// a shuffled order; names already given elsewhere are skipped.
class NamePool
{
public:
    // Forms every adjective-noun pair and drops those longer than the name field. It also drops
    // pairs whose noun contains the adjective's first four letters, ignoring case, such as Choir
    // Choir in vox. The rest are shuffled with the shared generator.
    NamePool (const Style& style, Rng& rng)
    {
        for (size_t a = 0; a < style.adjectives.size(); ++a)
            for (size_t n = 0; n < style.nouns.size(); ++n)
            {
                const juce::String adjective (style.adjectives[a]), noun (style.nouns[n]);
                const auto text = adjective + " " + noun;

                if (text.length() <= ProgramFormat::nameLength
                    && ! noun.containsIgnoreCase (adjective.substring (0, 4)))
                    candidates.push_back ({ text, (int) n });
            }

        rng.shuffle (candidates);
    }

    // Hands out candidates in shuffled order, skipping any text already in the shared set. Both
    // brass and synth can form Poly Stab, so it goes to whichever style takes it first. A skipped
    // candidate is still consumed.
    Name take (std::set<juce::String>& used)
    {
        while (next < candidates.size())
        {
            const auto& candidate = candidates[next++];

            if (used.insert (candidate.text).second)
                return candidate;
        }

        // Reached only when a style needs more programs than it has unused candidates left.
        fail ("ran out of names");
    }

private:
    std::vector<Name> candidates;
    // Position of the next unexamined candidate; it never moves backwards.
    size_t next = 0;
};

//==============================================================================
class FactoryGenerator
{
public:
    FactoryGenerator() : allStyles (styles()) {}

    std::vector<juce::uint8> programData()
    {
        // All pools are built before any program, so their shuffles take the first draws from the
        // generator.
        std::vector<NamePool> pools;

        for (const auto& style : allStyles)
            pools.emplace_back (style, rng);

        std::vector<juce::uint8> data;

        // Banks are written one after another, each as its records in shuffled slot order. The
        // data is record after record with no separators.
        for (int bank = 0; bank < FactoryBanks::numBanks; ++bank)
            for (auto styleIndex : bankOrder (bank))
            {
                const auto record = makeProgram (allStyles[(size_t) styleIndex], pools[(size_t) styleIndex]);
                data.insert (data.end(), record.begin(), record.end());
            }

        return data;
    }

private:
    std::vector<int> bankOrder (int bank)
    {
        std::vector<int> order;

        // Each style s contributes perBank[bank] copies of its index; in bank 1, keys adds six
        // zeros.
        for (size_t s = 0; s < allStyles.size(); ++s)
            order.insert (order.end(), (size_t) allStyles[s].perBank[(size_t) bank], (int) s);

        if ((int) order.size() != ProgramFormat::numSlots)
            fail ("bank " + juce::String (bank + 1) + " holds " + juce::String ((int) order.size()) + " programs");

        // The shuffle mixes categories across slots instead of grouping a bank by category.
        rng.shuffle (order);
        return order;
    }

    ProgramRecord makeProgram (const Style& style, NamePool& pool)
    {
        // The name is taken first so that its noun index can reach the builder.
        const auto name = pool.take (usedNames);
        auto record = initProgram();

        Layer a (record, 0, table);
        // Defaults go in first, then the style's own sound on top of them.
        performanceRoutings (a, rng);
        style.build (a, rng, name.noun);
        // Bytes the instrument counts itself; the range allows only 0.
        a.set (P::lockNoteCount, 0);

        // Runs after layer A is complete, since every branch copies A into B.
        arrangeLayers (record, style, name.noun);
        // Written straight into the record, bypassing Layer's name and range check.
        record[(size_t) ProgramFormat::categoryOffset] = (juce::uint8) style.category;
        // The name goes in last, through DSI_Program, after every other byte write.
        return named (record, name.text);
    }

    // Most programs play layer A alone with layer B a copy of it; some stack a
    // second voicing of the same sound, and some keyboard programs split off a
    // bass below the split point.
    void arrangeLayers (ProgramRecord& record, const Style& style, int noun)
    {
        Layer a (record, 0, table);
        Layer b (record, ProgramFormat::layerSize, table);
        // One roll decides. For keys (stack 25, split 15), rolls 0 to 24 stack, 25 to 39 split,
        // and 40 to 99 leave B as a copy of A.
        const int roll = rng.range (0, 99);

        if (roll < style.stackChance)
        {
            // B starts as a copy of A, then gets fresh defaults and a fresh build with new draws.
            // The two layers are the same style with different numbers, one octave apart.
            copyLayerAToB (record);
            performanceRoutings (b, rng);
            style.build (b, rng, noun);
            transposeLayer (b, rng.chance (50) ? 12 : -12);
            a.set (P::layerMode, 2);
        }
        else if (roll < style.stackChance + style.splitChance)
        {
            copyLayerAToB (record);
            // For a split, B gets new defaults and then a soft or bright bass built with variant
            // 0. The split point, drawn from 46 to 55, is written on layer A.
            performanceRoutings (b, rng);
            (rng.chance (50) ? softBassSound : brightBassSound) (b, rng, 0);
            a.set (P::splitPoint, rng.range (46, 55));
            a.set (P::layerMode, 1);
        }
        else
        {
            // Here layerMode is written on A before the copy; in the other two branches it is
            // written after.
            a.set (P::layerMode, 0);
            copyLayerAToB (record);
        }

        // Layer B's lock-note count is written 0 in all three branches.
        b.set (P::lockNoteCount, 0);
    }

    void copyLayerAToB (ProgramRecord& record)
    {
        // Copies only bytes whose layer-B position carries a parameter name, so B's unnamed bytes
        // keep the init program's values.
        for (int i = 0; i < ProgramFormat::layerSize; ++i)
            if (table.parameterName (ProgramFormat::layerSize + i).isNotEmpty())
                record[(size_t) (ProgramFormat::layerSize + i)] = record[(size_t) i];
    }

    // Goes through set, so a shift past the pitch range is clamped: pitch 0 moved down 12 stays at
    // 0 or above instead of wrapping.
    static void transposeLayer (Layer& layer, int semitones)
    {
        for (int k = 0; k < 4; ++k)
            layer.set (P::pitch + k, layer.get (P::pitch + k) + semitones);
    }

    static ProgramRecord named (const ProgramRecord& record, const juce::String& text)
    {
        // The record is loaded into a DSI_Program, named through setName, and its bytes turned
        // back into a ProgramRecord.
        DSI_Program program;
        program.setData (record.data(), record.size());
        program.setName (text);
        return recordFromBytes (program.getData().getData(), program.getData().getSize());
    }

    // The parameter table that every Layer consults.
    const ParameterTable table;
    const std::vector<Style> allStyles;
    // Every draw of the run follows from this fixed seed, so the output repeats exactly.
    Rng rng { 0x5eed0f12fac7091eULL };
    // Names given so far, across all styles and banks.
    std::set<juce::String> usedNames;
};
}

//==============================================================================
int main (int argc, char** argv)
{
    // A wrong argument count exits with 1 before anything is generated.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: make_factory_programs <output path>\n");
        return 1;
    }

    FactoryGenerator generator;
    const auto programs = generator.programData();

    // The concatenated records must come to exactly FactoryBanks::programBytes before they are
    // wrapped.
    if ((int) programs.size() != FactoryBanks::programBytes)
        fail ("wrong amount of program data");

    // makeResource receives only a pointer, so the size check above is what ties the data's length
    // to it.
    const auto resource = FactoryBanks::makeResource (programs.data());
    // A relative argument is resolved against the current working directory.
    const juce::File target (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));

    // The output file is written once, here; replaceWithData reports failure by returning false.
    if (! target.replaceWithData (resource.getData(), resource.getSize()))
        fail ("cannot write " + target.getFullPathName());

    return 0;
}
