#!/usr/bin/env bash
# By hand, not in CI: types values into Drive's read-out of the built VST3 in Ardour 7's own window and counts how
# many land in the knob. Ardour runs on JACK's dummy driver, on a private Xvfb display with openbox, and the mouse
# and keys come through XTest (xdotool), as a user's do. Each round: hover Drive, click its read-out, select all, type
# a value, Return, wait 2.5 s; then the value is read back from the copy of the session that Ardour saves every
# second, and where the keys went from the X server. The places clicked are those of Ardour 7.3 at 1920 x 1080.
#
#   tests/daw/typing-in-ardour.sh [bundle] [rounds] [before]
#
# before: none (the default), ardour (a click into Ardour's mixer first, so that Ardour has the keyboard when the
# read-out is clicked) or ab (a click on the window's A/B switch first). Needs ardour, jackd2, xvfb, openbox, xdotool,
# x11-utils, imagemagick and bc. Writes into a scratch folder, which it names at the end.
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
bundle=${1:-$root/build/release/plugin/Halvern_artefacts/Release/VST3/Q394 Halvern.vst3}
rounds=${2:-28}
before=${3:-none}
out=$(mktemp -d /tmp/typing-in-ardour.XXXXXX)
export HOME=$out/home JACK_DEFAULT_SERVER=typing$$
source "$root/tests/daw/ardour-by-hand.sh"

# Ardour's settings: JACK, and a copy of the session every second.
ardour_settings '    <Option name="periodic-safety-backups" value="1"/>
    <Option name="periodic-safety-backup-interval" value="1"/>'
start_display 1920x1080
install_bundle "$bundle"

# A project with one audio track and the plug-in on it.
cat > "$out/project.lua" <<EOF
AudioEngine:set_backend ("None (Dummy)", "", "")
create_session ("$HOME/Keys", "Keys", 48000)
local track = Session:new_audio_track (1, 2, nil, 1, "Voice", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()
local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Q394 Halvern", ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "Ardour did not find the plug-in")
track:add_processor_by_index (plugin, 0, nil, true)
Session:save_state ("", false, false, false, false, false)
close_session ()
EOF
timeout 60 /usr/bin/ardour7-lua "$out/project.lua" > "$out/project.log" 2>&1
start_ardour "$HOME/Keys/Keys.ardour" -a

# The mixer (Mix, at the right of the toolbar), then the plug-in's window from the Voice strip.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 1324)) $((Y + 53)) click 1
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
mixerX=$((X + 1010)) mixerY=$((Y + 440))
xdotool mousemove $((X + 334)) $((Y + 195)) click --repeat 2 --delay 80 1
for i in $(seq 30); do
    xdotool search --name '^Voice: Q394 Halvern' > /dev/null 2>&1 && break
    sleep 1
done
sleep 3
plugin=$(xdotool search --name '^Voice: Q394 Halvern' | head -1)
[[ -n $plugin ]] || { echo "the plug-in's window did not open"; import -window root "$out/no-window.png"; exit 1; }
import -window root "$out/window.png"

# Drive, its read-out below it, and the A/B switch, in the window Ardour puts around the plug-in's.
eval "$(xdotool getwindowgeometry --shell "$plugin")"
knobX=$((X + 258)) knobY=$((Y + 312)) readOutY=$((Y + 361)) abX=$((X + 821)) abY=$((Y + 26))
pluginWindow=$(xwininfo -root -tree | awk '/Voice: Q394 Halvern/ { found = 1; next } found && /910x505\+0\+0 / { print $1; exit }')

landed=0
: > "$out/rounds.txt"
for round in $(seq "$rounds"); do
    value=$(((round % 2 == 0) ? round - 14 : 14 - round))
    [[ $value -eq 0 ]] && value=21

    case $before in
        ardour) xdotool mousemove $mixerX $mixerY click 1; sleep 0.5 ;;
        ab) xdotool mousemove $abX $abY click 1; sleep 0.5 ;;
    esac

    xdotool mousemove $knobX $knobY
    sleep 0.5
    xdotool mousemove $knobX $readOutY
    sleep 0.3
    xdotool click 1
    sleep 0.3
    keys=$(printf '0x%x' "$(xdotool getwindowfocus -f)")
    xdotool key ctrl+a
    xdotool type --delay 40 -- "$value"
    xdotool key Return
    sleep 2.5

    expected=$(echo "($value + 40) / 64" | bc -l)
    saved=$(grep -o 'name="Drive" id="[0-9]*" flags="" value="[^"]*"' "$HOME/Keys/Keys.pending" 2> /dev/null |
        sed 's/.*value="//; s/"//')
    if [[ -n $saved && $(echo "d = $saved - $expected; d < 0.0001 && d > -0.0001" | bc -l) == 1 ]]; then
        landed=$((landed + 1))
        verdict=landed
    else
        verdict=lost
        import -window root "$out/lost-$round.png"
    fi

    where=Ardour
    [[ $keys == "$pluginWindow" ]] && where="the plug-in"
    echo "round $round: typed $value, Drive saved as ${saved:-nothing} (wanted $expected), keys with $where: $verdict" |
        tee -a "$out/rounds.txt"
done

echo "$landed of $rounds typed values landed in Drive" | tee -a "$out/rounds.txt"
