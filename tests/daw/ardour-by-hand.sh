# Sourced by the by-hand trials beside it: Ardour 7 on JACK's dummy driver (48 kHz, 256 samples) with a scratch HOME,
# on a private Xvfb display with openbox. A trial sets `out` (its scratch folder) and HOME below it first, and may set
# JACK_DEFAULT_SERVER to keep its JACK apart from another's.

export LD_LIBRARY_PATH=/usr/lib/ardour7

# ardour_settings [option-xml]: Ardour's settings in HOME, for JACK, with any <Option> lines given.
ardour_settings() {
    mkdir -p "$HOME/.vst3" "$HOME/.config/ardour7"
    touch "$HOME/.config/ardour7/.a7"
    cat > "$HOME/.config/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
${1:-}
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="JACK" driver="" device="" input-device="" output-device="" sample-rate="48000"
               buffer-size="256" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output=""
               active="1" use-buffered-io="0" midi-option="" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF
}

ardour='' jack='' wm='' xvfb=''

# Stops all that the trial started, when it ends, and names its folder.
stop() {
    [[ -n $ardour ]] && kill "$ardour" 2> /dev/null && sleep 2 && kill -9 "$ardour" 2> /dev/null
    kill $jack $wm 2> /dev/null
    sleep 0.5
    kill $xvfb 2> /dev/null
    echo "everything it wrote is in $out"
}
trap stop EXIT

# start_display <width>x<height>: a display of its own, on a number the server finds free, with a window manager.
start_display() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3> "$out/display" > "$out/xvfb.log" 2>&1 &
    xvfb=$!
    for i in $(seq 50); do
        [[ -s $out/display ]] && break
        sleep 0.1
    done
    [[ -s $out/display ]] || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=:$(cat "$out/display")
    openbox > "$out/openbox.log" 2>&1 &
    wm=$!
}

# install_bundle <bundle>: copies it into HOME and has Ardour's scanner look at it.
install_bundle() {
    cp -r "$1" "$HOME/.vst3/"
    # Ardour takes a scan cache that is not newer than the module, to the second, as out of date.
    sleep 1.1
    /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/$(basename "$1")" > "$out/scan.log" 2>&1
}

# start_ardour <session file> [ardour option...]: JACK, then Ardour on the session; sets `main` to Ardour's window
# once the session is open. Ardour's warnings at start (locked memory, a changed device) each take a Return.
start_ardour() {
    local session=$1 name
    shift
    name=$(basename "$session" .ardour)
    jackd -d dummy -r 48000 -p 256 > "$out/jack.log" 2>&1 &
    jack=$!
    sleep 2
    ulimit -c unlimited
    (cd "$out" && exec /usr/bin/ardour -n "$@" "$session") > "$out/ardour.log" 2>&1 &
    ardour=$!

    for i in $(seq 120); do
        xdotool search --name "^$name - Ardour\$" > /dev/null 2>&1 && break
        sleep 1
        [[ $i -gt 5 ]] && xdotool key Return
    done
    sleep 3
    main=$(xdotool search --name "^$name - Ardour\$" | head -1)
    [[ -n $main ]] || { echo "Ardour did not open the project"; import -window root "$out/no-project.png"; exit 1; }
}

alive() { kill -0 "$ardour" 2> /dev/null; }
