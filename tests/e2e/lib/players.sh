# Script lines of `sandwell play` that the e2e scripts share (source this file).

# A new player logging in and named NAME on the naming screen.
named_login() {
    echo login
    echo "open NewPlayerView"
    echo "clear NewPlayerView/GroupForm/LabelName"
    echo "type NewPlayerView/GroupForm/LabelName $1"
    echo "click NewPlayerView/GroupForm/ButtonStart"
}

# A game of MODE that scores: the sand spread over the floor, recoloured into one band that
# clears, then drops until the well overflows and the rebirth is declined, so the game over
# submits the score.
band_game() {
    echo "start $1"
    echo "frames 60"
    for x in -40 -32 -24 -16 -8 0 8 16 24 32 40; do printf 'move %s\ndrop\nframes 40\n' $x; done
    for x in 2 10 18 26 34 42 50 58 66 74 78; do echo "skill ColorChangeYellow $x 3"; done
    echo "frames 120"
    for i in $(seq 80); do printf 'drop\nframes 40\n'; done
    echo "click ConformRebornView/ButtonAbandon"
    echo wait
}
