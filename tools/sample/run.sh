#!/usr/bin/env bash
# Starts the game on the sample content. Further arguments go to the game, such as the window previewer's
# "-widget_id showcase -widget_template dialog".
# usage: run.sh GAME_PROGRAM [ARGUMENT...]
set -euo pipefail
sample="$(dirname "$0")/../../sample"

# The game reads its content from its own folder.
cp --remove-destination "$1" "$sample/nf_game"
cd "$sample"

# Without settings the game goes full screen; a window is kinder on a desktop, and beside an editor.
saves="${XDG_DATA_HOME:-$HOME/.local/share}/nf/sample/saves"
if [[ ! -e $saves/settings.xml ]]; then
    install -D -m 644 windowed-settings.xml "$saves/settings.xml"
fi

# Without a sound device the game would wait at a warning before it opens its window.
if [[ -z ${ALSOFT_DRIVERS:-}${PULSE_SERVER:-} && ! -e /dev/snd && ! -e ${XDG_RUNTIME_DIR:-}/pulse ]]; then
    echo "This machine has no sound device; the game will be silent." >&2
    export ALSOFT_DRIVERS=null
fi

exec ./nf_game "${@:2}"
