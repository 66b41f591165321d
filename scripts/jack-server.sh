# Sourced by the test and benchmark scripts: a JACK server of their own for the
# JACK MIDI tests and benchmarks, with the dummy back end (no sound hardware
# needed), so that they never meet a server the user runs; it stops again when
# the script ends. The server's name is fixed (TONVEX_JACK_SERVER overrides it):
# JACK keeps at most eight server registrations, and one left behind by a killed
# run is reclaimed only by a server of the same name. Real-time scheduling
# where the machine allows it (jackd carries on without it otherwise) and a
# period of 512 frames; the server still misses periods on a busy machine, and
# then drops and repeats MIDI events: the link must survive that, so the
# script says how many XRuns the server reported.
#
#     start_jack LOGFILE

export JACK_DEFAULT_SERVER="${TONVEX_JACK_SERVER:-tonvex-test}"
export JACK_NO_START_SERVER=1
jackd_pid=""
jack_log=""

jack_running() { jack_lsp >/dev/null 2>&1; }

stop_jack()
{
    if [ -n "$jackd_pid" ]; then kill "$jackd_pid" 2>/dev/null || true; wait "$jackd_pid" 2>/dev/null || true; fi
    jackd_pid=""
    if [ -n "$jack_log" ] && [ -f "$jack_log" ]; then
        echo "The JACK server reported $(grep -ci xrun "$jack_log" || true) XRuns."
    fi
}

start_jack()
{
    jack_log="$1"
    if jack_running; then
        echo "A JACK server named $JACK_DEFAULT_SERVER is already running; set TONVEX_JACK_SERVER to another name." >&2
        exit 1
    fi
    jackd -n "$JACK_DEFAULT_SERVER" -R -d dummy -r 48000 -p 512 >"$jack_log" 2>&1 &
    jackd_pid=$!
    trap stop_jack EXIT
    for _ in $(seq 50); do jack_running && break; sleep 0.2; done
    if ! jack_running; then
        echo "The JACK server did not start ($jack_log):" >&2
        cat "$jack_log" >&2
        exit 1
    fi
}
