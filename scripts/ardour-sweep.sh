#!/usr/bin/env bash
# The built bundle in a third-party host: Ardour's headless session runner (Debian's
# `ardour` package) with the None (Dummy) back end at 256 frames, the plug-in on a
# track, the automation of "A Pitch 2" in Touch mode, and the simulated instrument
# (build/tools/p12sim on the JACK server JACK_DEFAULT_SERVER or TONVEX_JACK_SERVER) sweeping that parameter
# through 60 values 12 ms apart. Passes when nothing went back to the instrument, host
# and instrument end on the last value, Ardour did not crash, and no call of the host's
# edit interface (beginEdit, performEdit, endEdit) came from a thread other than the
# session runner's own.
# Each run has two sessions: the lane of "A Pitch 2" in manual mode (the checks above)
# and in Touch mode (no crash, no host call from a thread JUCE started).
#
#   scripts/ardour-sweep.sh [BUILD_FOLDER] [RUNS]
#
# Exit status: 0 passed, 1 failed, 77 cannot run here (no ardour7-lua, gdb or JACK server).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-1}
bundle="$build/Tonvex_artefacts/Release/VST3/Prophet 12 Mdl Tonvex.vst3"
p12sim="$build/tools/p12sim"

for tool in ardour7-lua gdb jack_lsp; do
    command -v "$tool" >/dev/null || { echo "ardour-sweep: $tool is missing"; exit 77; }
done
[ -d "$bundle" ] && [ -x "$p12sim" ] || { echo "ardour-sweep: build the plug-in and p12sim first ($bundle)"; exit 1; }
export JACK_DEFAULT_SERVER="${JACK_DEFAULT_SERVER:-${TONVEX_JACK_SERVER:-tonvex-test}}"
JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1 || { echo "ardour-sweep: no JACK server \"$JACK_DEFAULT_SERVER\" runs"; exit 77; }

run_once() {
    local mode=$1 work sim status=0
    work=$(mktemp -d)
    mkdir -p "$work/home/.vst3" "$work/home/.config/Merrowfold"
    printf 'Prophet 12 Simulator:MIDI Out\x0FProphet 12 Simulator:MIDI In\x10NONE\x110\x12' \
        > "$work/home/.config/Merrowfold/pro12plports.dat"
    # Ardour finds a VST3 bundle by the index its scanner writes, once Ardour has set up
    # its configuration (a first, empty run). An index no newer than the bundle counts as
    # out of date: the bundle keeps the build's time.
    cp -r --preserve=timestamps "$bundle" "$work/home/.vst3/"
    echo 'print ("set up")' > "$work/setup.lua"
    HOME="$work/home" timeout 120 ardour7-lua "$work/setup.lua" > "$work/setup.txt" 2>&1
    LD_LIBRARY_PATH=/usr/lib/ardour7 HOME="$work/home" /usr/lib/ardour7/ardour-vst3-scanner -q -f \
        "$work/home/.vst3/$(basename "$bundle")" > "$work/scan.txt" 2>&1
    mkfifo "$work/commands"
    exec 3<>"$work/commands"   # held open, so that neither end waits for the other to open it

    (cd "$work" && HOME="$work/home" exec "$p12sim" --commands commands --log received.txt > p12sim.txt 2>&1) &
    sim=$!

    # Every call of the host's edit interface, with the thread it came from: the session
    # runner's own thread is the first (JUCE's threads carry no names of their own).
    cat > "$work/gdb.cmds" <<'GDB'
set pagination off
set breakpoint pending on
python
import gdb
class EditCall (gdb.Breakpoint):
    def stop (self):
        print ("HOSTCALL %s from thread %d" % (self.location, gdb.selected_thread ().num))
        return False
for name in ("Steinberg::VST3PI::beginEdit", "Steinberg::VST3PI::performEdit", "Steinberg::VST3PI::endEdit"):
    EditCall (name)
end
run
GDB
    # ardour7-lua is a shell script that sets the environment of the program it starts.
    local luasession
    luasession=$(sed -n 's/^exec \([^ ]*luasession\) .*/\1/p' "$(command -v ardour7-lua)")
    (
        eval "$(grep '^export ' "$(command -v ardour7-lua)")"
        HOME="$work/home" exec timeout 300 gdb -q -batch -x "$work/gdb.cmds" \
            --args "$luasession" "$root/scripts/ardour-sweep.lua" "$work/session" "$work/commands" "$work/received.txt" "$mode"
    ) > "$work/ardour.txt" 2>&1 || status=1

    grep '^RESULT' "$work/ardour.txt" || status=1
    grep -q '^RESULT passed' "$work/ardour.txt" || status=1
    if grep -q 'received signal\|Program terminated' "$work/ardour.txt"; then
        echo "Ardour crashed:"; grep -A12 'received signal' "$work/ardour.txt"; status=1
    fi
    if grep '^HOSTCALL' "$work/ardour.txt" | grep -qv 'from thread 1$'; then
        echo "host calls from a thread the host does not own:"; grep '^HOSTCALL' "$work/ardour.txt" | sort | uniq -c; status=1
    fi

    kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null
    exec 3>&-
    [ $status -eq 0 ] && rm -rf "$work" || echo "ardour-sweep: kept $work"
    return $status
}

failed=0
for ((i = 1; i <= runs; i++)); do
    start=$SECONDS
    for mode in manual touch; do
        if run_once $mode; then echo "ardour-sweep: run $i ($mode) passed ($((SECONDS - start)) s)"
        else echo "ardour-sweep: run $i ($mode) FAILED ($((SECONDS - start)) s)"; failed=$((failed + 1)); fi
        start=$SECONDS
    done
done
[ $failed -eq 0 ]
