# start_xvfb VAR [SIZE [ARGUMENT...]]: starts a virtual X display with a screen of SIZE
# (WIDTHxHEIGHT, by default 1024x768), with Xvfb's further arguments when given, and stores its
# name (":N") in VAR; the caller stops it with stop_xvfb. The server must not reset when its
# last client leaves: tests come and go one after the other, and a client that connects during
# a reset is refused. Each display gets a number of its own rather than letting the server
# probe the others'.
XVFB_PIDS=()
XVFB_CLAIMS=()

start_xvfb() {
    local _n _ready _size=${2:-1024x768} _more=("${@:3}")
    for _n in $(seq 100 400); do
        mkdir "/tmp/.ostrelvale-display-$_n" 2>/dev/null || continue
        if [ -e "/tmp/.X11-unix/X$_n" ] || [ -e "/tmp/.X$_n-lock" ]; then
            rmdir "/tmp/.ostrelvale-display-$_n"
            continue
        fi
        XVFB_CLAIMS+=("/tmp/.ostrelvale-display-$_n")
        _ready=$(mktemp)
        Xvfb ":$_n" -displayfd 3 -screen 0 "${_size}x24" -nolisten tcp -noreset \
            "${_more[@]}" 3>"$_ready" 2>/dev/null &
        XVFB_PIDS+=($!)
        for _ in $(seq 100); do
            [ -s "$_ready" ] && break
            kill -0 $! 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$_ready" ]; then
            rm -f "$_ready"
            printf -v "$1" ':%s' "$_n"
            return 0
        fi
        rm -f "$_ready"
    done
    echo "could not start Xvfb" >&2
    return 1
}

stop_xvfb() {
    local _pid _claim
    for _pid in "${XVFB_PIDS[@]}"; do kill "$_pid" 2>/dev/null || true; done
    for _pid in "${XVFB_PIDS[@]}"; do wait "$_pid" 2>/dev/null || true; done
    for _claim in "${XVFB_CLAIMS[@]}"; do rmdir "$_claim" 2>/dev/null || true; done
    XVFB_PIDS=()
    XVFB_CLAIMS=()
}

# silent_audio DIR: no sound card needed; OpenAL Soft plays into nothing (its configuration
# goes into DIR).
silent_audio() {
    printf '[general]\ndrivers = null\n' >"$1/alsoft.conf"
    export ALSOFT_CONF="$1/alsoft.conf"
}

# headless_session DIR [SIZE]: a virtual display (with a screen of SIZE when given) and silent
# audio for everything started from here.
headless_session() {
    start_xvfb DISPLAY "${2:-}"
    export DISPLAY
    silent_audio "$1"
}
