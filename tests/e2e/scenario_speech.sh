#!/usr/bin/env bash
# Speech through the real engine. A private speech-dispatcher with its espeak-ng module plays
# into a file instead of a sound card (ALSA's file plugin, set up in the private HOME, on a null
# device). Its only voices are Italian and English, English by default, and the program runs
# with LANG=C.UTF-8: the system's language has no voice, and the program must choose the Italian
# one itself. The program starts with speech on in its settings file: the main screen says
# nothing, the first problem is said aloud as it is posed (more than 0.8 s of sound, clearly
# louder than silence), and a wrong answer is heard after it (the verdict and the help offer add
# sound).
#
# Then with "leggi il tasto evidenziato" and two switches: SPACE is pressed as soon as the
# problem shows, while it is being said. The problem must be heard whole before the caption of
# the key reached: the sound after "Avanti" lasts at least as long as the problem's words and
# the caption's said alone by the same daemon (spd-say), one after the other.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v speech-dispatcher >/dev/null ||
    e2e_fail "speech-dispatcher is not installed (scripts/common.sh lists it among RUN_PACKAGES)"
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    e2e_fail "speech-dispatcher-espeak-ng is not installed (sd_espeak-ng missing)"

# --- The speech daemon, its sound into a WAV file ------------------------------------------------
audio=$E2E_TMP/speech.wav
speechd=$E2E_TMP/speechd
# Its own log lists every voice of every language at any log level (2 MB): it stays out of the
# artefacts; what it prints goes to logs/speechd.log.
mkdir -p "$speechd/modules" "$speechd/log"
# espeak-ng's data with only the Italian and the English voice (the module reads it through
# ESPEAK_DATA_PATH): a machine set up for English, with Italian added.
espeak_data=$(dirname "$(find /usr/lib /usr/share -maxdepth 3 -name phontab -path '*espeak-ng-data*' | head -n 1)")
[ -f "$espeak_data/lang/roa/it" ] && [ -f "$espeak_data/it_dict" ] ||
    e2e_fail "no espeak-ng data with an Italian voice (found '$espeak_data')"
voices=$E2E_TMP/espeak/espeak-ng-data
mkdir -p "$voices/lang/roa" "$voices/lang/gmw"
for f in "$espeak_data"/*; do
    case $(basename "$f") in
        lang | voices | *_dict) ;;
        *) ln -s "$f" "$voices/" ;;
    esac
done
ln -s "$espeak_data/it_dict" "$espeak_data/en_dict" "$voices/"
ln -s "$espeak_data/lang/roa/it" "$voices/lang/roa/it"
ln -s "$espeak_data/lang/gmw/en" "$voices/lang/gmw/en"
# Only the daemon plays sound; it reads ~/.asoundrc, here the private HOME's. The file plugin
# writes a WAV header, then every sample the daemon plays, utterance after utterance.
cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$audio"
    format "wav"
}
EOF
cat >"$speechd/speechd.conf" <<EOF
LogDir "$speechd/log"
AudioOutputMethod "alsa"
AudioALSADevice "default"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
EOF
# The module's own settings as installed; its defaults serve as well.
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$speechd/modules/" 2>/dev/null ||
    : >"$speechd/modules/espeak-ng.conf"
socket=$XDG_RUNTIME_DIR/speechd.sock
# In the foreground (-s), never leaving by itself (-t 0): the clean-up trap stops it.
ESPEAK_DATA_PATH=$E2E_TMP/espeak speech-dispatcher -s -t 0 -C "$speechd" -S "$socket" -L "$speechd/log" \
    >"$E2E_TMP/logs/speechd.log" 2>&1 &
E2E_PIDS+=("$!")
e2e_poll 30 test -S "$socket" || e2e_fail "speech-dispatcher did not open $socket"
e2e_log "speech-dispatcher (pid ${E2E_PIDS[-1]}) on $socket"
export SPEECHD_ADDRESS=unix_socket:$socket

# wav_field OFFSET BYTES: a little-endian number from the WAV header.
wav_field() {
    od -An -t "u$2" -j "$1" -N "$2" "$audio" | tr -d ' '
}
# Milliseconds of sound captured so far (0 before the first sound).
captured_ms() {
    [ -s "$audio" ] || { echo 0; return; }
    local size rate align
    size=$(stat -c %s "$audio")
    rate=$(wav_field 24 4)
    align=$(wav_field 32 2)
    [ "${rate:-0}" -gt 0 ] && [ "${align:-0}" -gt 0 ] || { echo 0; return; }
    echo $(((size - 44) / align * 1000 / rate))
}
# Waits until the sound has not grown for a second (the phrase is over); prints its length.
settled_ms() {
    local before=-1 now
    now=$(captured_ms)
    while [ "$now" != "$before" ]; do
        before=$now
        sleep 1
        now=$(captured_ms)
    done
    echo "$now"
}
# rms FROM_MS: the root mean square of the 16-bit samples after FROM_MS.
rms() {
    local rate channels bits skip
    rate=$(wav_field 24 4)
    channels=$(wav_field 22 2)
    bits=$(wav_field 34 2)
    [ "$bits" = 16 ] || e2e_fail "captured sound has $bits-bit samples, expected 16"
    skip=$((44 + $1 * rate / 1000 * channels * 2))
    od -An -v -t d2 -w2 -j "$skip" "$audio" |
        awk '{ s += $1 * $1; n++ } END { printf "%d\n", n ? sqrt(s / n) : 0 }'
}

# --- The program, speech on ----------------------------------------------------------------------
e2e_start_display
e2e_start_wm
e2e_new_workdir
printf '[voce]\nattiva=true\n' >"$E2E_WORKDIR/OPERAZIONI.ini"
e2e_start_program
e2e_wait_window OPERAZIONI
e2e_wait_field /frmInizio/client/Frame1/Option1\(0\) focus 1
e2e_wait_field mnuSchede enabled 1
e2e_key 3
e2e_wait_field Label1 text "Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"
e2e_key 1
e2e_wait_field Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
sleep 1
e2e_assert_eq "$(captured_ms)" 0 "sound before any problem is posed"

# The first problem, said aloud. Starting the daemon's voice may take seconds on a busy machine:
# the program says the phrase once the engine is ready.
e2e_key a
e2e_wait_problem
e2e_screenshot problem
answer=$(e2e_problem_answer)
e2e_poll 40 eval '[ "$(captured_ms)" -gt 0 ]' || e2e_fail "no sound within 40 s of the problem"
problem_ms=$(settled_ms)
problem_rms=$(rms 0)
e2e_log "problem: ${problem_ms} ms of sound, RMS $problem_rms"
[ "$problem_ms" -ge 800 ] || e2e_fail "the problem's phrase lasts only ${problem_ms} ms"
# Silence is 0; espeak-ng's voice measured about 2300 here.
[ "$problem_rms" -ge 300 ] || e2e_fail "the problem's phrase is silent (RMS $problem_rms)"

# A wrong answer: "Errato. Ti aiuto?" follows.
# shellcheck disable=SC2046
e2e_key $(e2e_answer_keys "$((answer + 1))") v
e2e_wait_field LblAiuto text "Ti aiuto ?"
e2e_poll 20 eval '[ "$(captured_ms)" -gt "$problem_ms" ]' || e2e_fail "the verdict was not heard"
verdict_ms=$(($(settled_ms) - problem_ms))
verdict_rms=$(rms "$problem_ms")
e2e_log "verdict and help offer: ${verdict_ms} ms of sound, RMS $verdict_rms"
[ "$verdict_ms" -ge 500 ] || e2e_fail "the verdict lasts only ${verdict_ms} ms"
[ "$verdict_rms" -ge 300 ] || e2e_fail "the verdict is silent (RMS $verdict_rms)"
cp "$audio" "$E2E_ART/speech.wav"

# --- The highlighted key read aloud, two switches ------------------------------------------------
phrase_tool=${E2E_PHRASE:-$(dirname "$E2E_PROGRAM")/../e2e_phrase}
[ -x "$phrase_tool" ] || e2e_fail "no phrase tool at $phrase_tool (build e2e_phrase)"
# said_alone_ms TEXT: how long the daemon's Italian voice takes to say TEXT alone.
said_alone_ms() {
    local before
    before=$(settled_ms)
    spd-say -w -l it -- "$1" || e2e_fail "spd-say could not say '$1'"
    echo $(($(settled_ms) - before))
}
main_stops=('Option1(0)' 'Option1(1)' 'Option1(2)' 'Option1(3)' 'Option1(4)' 'Option1(5)'
            'Option2(0)' 'Option2(1)' 'Option2(2)' 'Option2(3)' 'Option3(0)' 'Option3(1)' lblCambiaOb)
press() {
    e2e_scan_to "$@"
    e2e_key Return
}
e2e_stop_pid "$E2E_PROGRAM_PID"
e2e_new_workdir
printf '[voce]\nattiva=true\nleggi_tasto_evidenziato=true\n[ingresso]\nmetodo=due-sensori\n' \
    >"$E2E_WORKDIR/OPERAZIONI.ini"
e2e_start_program
e2e_wait_window OPERAZIONI
e2e_wait_field /frmInizio/client/Frame1/Option1\(0\) focus 1
e2e_wait_field mnuSchede enabled 1
press --last 'Option1(2)' "${main_stops[@]}"
e2e_wait_field Label1 text "Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"
press --last 'Option2(0)' "${main_stops[@]}"
e2e_wait_field Label3 text "Livello n.1:         NUMERO MASSIMO da  1 a 30"
e2e_scan_to 'Option3(0)' "${main_stops[@]}"
# The captions of the main screen said, the sound is still.
before_ms=$(settled_ms)
e2e_key Return
e2e_wait_problem
e2e_key space
mapfile -t cells < <(e2e_problem_cells) || e2e_fail "no problem on show"
e2e_dump
key=$(awk -F'\t' '!/^#/ && $9 == 1 && $3 ~ /^\/FrmOperativo\// { print $12; exit }' "$E2E_TMP/geometry.now")
[ -n "$key" ] || e2e_fail "no key of the exercise screen has the focus after SPACE"
heard_ms=$(($(settled_ms) - before_ms))
problem_words=$("$phrase_tool" problem "${cells[@]}") || e2e_fail "no words for the problem ${cells[*]}"
key_words=$("$phrase_tool" key "$key") || e2e_fail "no words for the key '$key'"
alone_problem_ms=$(said_alone_ms "$problem_words")
alone_key_ms=$(said_alone_ms "$key_words")
e2e_log "after Avanti ${heard_ms} ms; '$problem_words' alone ${alone_problem_ms} ms, '$key_words' alone ${alone_key_ms} ms"
[ "$alone_problem_ms" -ge 800 ] && [ "$alone_key_ms" -ge 100 ] ||
    e2e_fail "the words said alone are too short to compare (${alone_problem_ms} ms, ${alone_key_ms} ms)"
# A problem cut short by the caption leaves the caption and a scrap of the problem: far less.
[ "$heard_ms" -ge $((alone_problem_ms + alone_key_ms - 150)) ] ||
    e2e_fail "after Avanti only ${heard_ms} ms of sound: the problem (${alone_problem_ms} ms) was not heard whole before the caption (${alone_key_ms} ms)"
cp "$audio" "$E2E_ART/speech.wav"
