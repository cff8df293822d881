#!/usr/bin/env bash
# By hand, not in CI: adds the built VST3 to 16 tracks of an Ardour 7 project, one after another, while the transport
# rolls, as a user would: in the mixer, a double-click in a track's empty processor box, the Plugin Selector, a search
# for the plug-in, its row, "Insert Plugin(s)". Ardour opens each plug-in's window; every window is left open. Ardour
# runs on JACK's dummy driver (48 kHz, 256 samples) on a private Xvfb display with openbox, and the mouse and keys
# come through XTest (xdotool). The places clicked are those of Ardour 7.3 at 2560 x 1440.
#
#   tests/daw/adding-while-rolling.sh [bundle | probe] [seconds]
#
# probe: instead of the plug-in, a pass-through Lua plug-in of Ardour's that reports 123 samples of latency, as this
# one does at 48 kHz; Ardour 7.3 can crash on either ("malloc assertion failure in sysmalloc"), in its own latency
# compensation. seconds: how much noise each track has recorded (60). Needs ardour, jackd2, xvfb, openbox, xdotool,
# x11-utils, imagemagick and bc. Writes into a scratch folder, which it names at the end, with a screenshot after the
# last addition, Ardour's and JACK's output, and a core file if Ardour died; exits with 1 when Ardour died.
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
bundle=${1:-$root/build/release/plugin/Halvern_artefacts/Release/VST3/Q394 Halvern.vst3}
seconds=${2:-60}
out=$(mktemp -d /tmp/adding-while-rolling.XXXXXX)
export HOME=$out/home JACK_DEFAULT_SERVER=rolling$$
source "$root/tests/daw/ardour-by-hand.sh"
ardour_settings
mkdir -p "$HOME/.config/ardour7/scripts"

if [[ $bundle == probe ]]; then
    search="Probe Latency" title="Probe Latency"
    cat > "$HOME/.config/ardour7/scripts/probe_latency.lua" <<'EOF'
ardour { ["type"] = "dsp", name = "Probe Latency", category = "Utility", license = "MIT", author = "test",
         description = [[A stereo pass-through that reports 123 samples of latency]] }
function dsp_ioconfig () return { { audio_in = 2, audio_out = 2 } } end
-- A control of its own, so that Ardour gives it a window as it is added.
function dsp_params () return { { ["type"] = "input", name = "Gain", min = 0, max = 1, default = 1 } } end
function dsp_latency () return 123 end
function dsp_run (ins, outs, n_samples)
    for c = 1, #outs do
        if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples) end
    end
end
EOF
else
    search="Halvern" title="Q394 Halvern"
fi

# A project of 16 mono tracks, each with noise recorded from the dummy backend.
cat > "$out/project.lua" <<EOF
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_device_name ("Uniform White Noise")
create_session ("$HOME/Sixteen", "Sixteen", 48000)
local tracks = Session:new_audio_track (1, 2, nil, 16, "T", ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true)
for t in tracks:iter () do
    t:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
    t:gain_control ():set_value (0.25, PBD.GroupControlDisposition.NoGroup)
end
Session:maybe_enable_record (false)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
sleep ($seconds)
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep (2)
for t in tracks:iter () do
    t:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)
end
Session:save_state ("", false, false, false, false, false)
close_session ()
EOF
timeout $((seconds + 60)) /usr/bin/ardour7-lua "$out/project.lua" > "$out/project.log" 2>&1

start_display 2560x1440
[[ $bundle == probe ]] || install_bundle "$bundle"
start_ardour "$HOME/Sixteen/Sixteen.ardour"
xdotool windowmove "$main" 0 0 windowsize "$main" 2560 1400
sleep 1.5
xdotool windowactivate "$main"
sleep 0.5
xdotool key Home # to the start, where the recorded noise is
sleep 0.5
xdotool key space # roll
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH - 21)) $((Y + 52)) click 1 # Mix, at the right end of the toolbar
sleep 2.5

# T 1's processor box, the strips' pitch, and a height inside the empty box.
firstStrip=575 stripPitch=110 boxY=352
added=0
for n in $(seq 16); do
    alive || break
    xdotool mousemove $((firstStrip + (n - 1) * stripPitch)) $boxY click --repeat 2 --delay 80 1

    # Ardour asks to scan again before it shows the selector: no.
    for i in $(seq 50); do
        if dialog=$(xdotool search --name '^Discover VST Plugins\?$' 2> /dev/null | head -1) && [[ -n $dialog ]]; then
            sleep 0.5
            eval "$(xdotool getwindowgeometry --shell "$dialog")"
            xdotool mousemove $((X + 269)) $((Y + 130)) click 1
            sleep 1
        fi
        xdotool search --onlyvisible --name '^Plugin Selector$' > /dev/null 2>&1 && break
        sleep 0.2
    done
    selector=$(xdotool search --onlyvisible --name '^Plugin Selector$' | head -1)
    [[ -n $selector ]] || { echo "T $n: no Plugin Selector"; continue; }
    sleep 0.5

    # The search field, the first (only) row it leaves, then Insert Plugin(s).
    eval "$(xdotool getwindowgeometry --shell "$selector")"
    xdotool mousemove $((X + 194)) $((Y + 399)) click --repeat 3 --delay 60 1
    xdotool key ctrl+a BackSpace
    xdotool type --delay 30 "$search"
    sleep 1.2
    xdotool mousemove $((X + 95)) $((Y + 34)) click --repeat 2 --delay 80 1
    sleep 0.7
    xdotool mousemove $((X + 775)) $((Y + 608)) click 1
    start=$(date +%s.%N)

    window=''
    for i in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "^T $n: $title" 2> /dev/null | head -1)
        [[ -n $window ]] && break
        alive || break
        sleep 0.1
    done
    if [[ -n $window ]]; then
        added=$((added + 1))
        echo "T $n: its window came after $(echo "$(date +%s.%N) - $start" | bc) s"
        sleep 1
        xdotool windowmove "$window" $((700 + (n - 1) * 50)) $((520 + (n - 1) * 22))
    else
        echo "T $n: no window"
    fi
    sleep 0.8
done

sleep 5
import -window root "$out/after-last.png"
xruns=$(grep -c XRun "$out/jack.log")
if alive; then
    echo "$added of 16 added with their windows; Ardour still running; JACK counted $xruns xruns"
else
    echo "$added of 16 added with their windows; Ardour is gone; JACK counted $xruns xruns"
    grep -h 'Fatal glibc error' "$out/ardour.log"
    exit 1
fi
