#!/usr/bin/env bash
# The Windows installer beside the zip, run silently under Wine into a folder with a space in
# its name: it installs the zip's files, a Start-menu shortcut for the game and one for each of
# the desktop entry's other ways to play, the game's entry in Windows' list of programs and the
# ostrelvale:// links; an invite link opened by Windows' shell then starts the installed game,
# which joins the Linux host it names; the silent uninstall removes it all.
. "$(dirname "$0")/lib.sh"
: "${DESKTOP_ENTRY:?}"
INSTALLER=${WINDOWS_ZIP%.zip}-setup.exe
[ -f "$INSTALLER" ] || fail "no installer beside $WINDOWS_ZIP"
# Wine's menu builder would copy the shortcuts and the link scheme into this machine's own
# menus and MIME associations, outside the test's folder.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

FOLDER='C:\Games\Ostrelvale game'
installed="$WINEPREFIX/drive_c/Games/Ostrelvale game"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ostrelvale"
COMMAND_KEY='HKLM\Software\Classes\ostrelvale\shell\open\command'
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrelvale'

# The host's display, and the Windows side's, on which Wine's desktop process, started by the
# first Windows program, shows every later window: the installer's too, which shows none.
two_displays_and_dir
# wine_run SECONDS PROGRAM [ARGUMENT...]: runs a Windows program under Wine and returns its
# status.
wine_run() {
    local seconds=$1
    shift
    DISPLAY=$display_b timeout "$seconds" "$WINE" "$@" >>"$WORK/wine.out" 2>>"$WORK/wine.err"
}
# registry KEY [reg query's options]: prints the value(s) of the key that reg finds, one a line,
# as NAME TYPE DATA, without Windows' line ends.
registry() {
    DISPLAY=$display_b timeout 30 "$WINE" reg query "$@" 2>>"$WORK/wine.err" | tr -d '\r' |
        sed -n 's/^    //p'
}
# way_options NAME: the options of the desktop entry's action named NAME.
way_options() { sed -n "/^Name=$1\$/{n;s/^Exec=ostrelvale //p}" "$DESKTOP_ENTRY"; }

# NSIS takes the folder unquoted, as the last argument, which Wine would quote for its space:
# Windows' command interpreter hands the line on as it is typed.
wine_run 120 cmd /c "Z:${INSTALLER//\//\\} /S /D=$FOLDER" || fail "the silent install failed"

# The zip's files, the same bytes, and the uninstaller.
diff -r --exclude=Uninstall.exe "$WINDOWS_DIR" "$installed" >"$WORK/differences" 2>&1 ||
    fail "the installed files differ from the zip's: $(head -n 20 "$WORK/differences")"
[ -f "$installed/Uninstall.exe" ] || fail "no Uninstall.exe in $installed"

# A shortcut for the game and one for each way to play, each to the installed game with the
# way's options (a shortcut holds its target and arguments as UTF-16 strings).
mapfile -t ways < <(sed -n '/^\[Desktop Action /,/^$/s/^Name=//p' "$DESKTOP_ENTRY")
[ ${#ways[@]} -ge 4 ] || fail "the desktop entry has ${#ways[@]} actions"
expected=$(printf '%s.lnk\n' Ostrelvale "${ways[@]}" | sort)
shortcuts=$(ls "$start_menu" 2>/dev/null | sort) || true
[ "$shortcuts" = "$expected" ] ||
    fail "the Start menu holds: $(diff <(echo "$expected") <(echo "$shortcuts"))"
for way in Ostrelvale "${ways[@]}"; do
    strings=$(strings -e l "$start_menu/$way.lnk")
    grep -qiF "$FOLDER\\ostrelvale.exe" <<<"$strings" || fail "$way.lnk is not to the game"
    grep -qxF "$FOLDER" <<<"$strings" || fail "$way.lnk does not start the game in its folder"
    [ "$way" = Ostrelvale ] && continue
    grep -qxF -- "$(way_options "$way")" <<<"$strings" ||
        fail "$way.lnk does not give '$(way_options "$way")': $(tr '\n' '|' <<<"$strings")"
done

# The links a friend sends open the installed game with the link, for every user.
link_command="(Default)    REG_SZ    \"$FOLDER\\ostrelvale.exe\" \"%1\""
[ "$(registry "$COMMAND_KEY" /ve)" = "$link_command" ] ||
    fail "the link command is: $(registry "$COMMAND_KEY" /ve)"
registry 'HKLM\Software\Classes\ostrelvale' /v 'URL Protocol' | grep -q '^URL Protocol ' ||
    fail "ostrelvale is no URL scheme"
# And Windows' list of programs can remove it.
[ "$(registry "$UNINSTALL_KEY" /v UninstallString)" = \
  "UninstallString    REG_SZ    \"$FOLDER\\Uninstall.exe\"" ] ||
    fail "the list of programs says: $(registry "$UNINSTALL_KEY")"

# A click on an invite link: Windows' shell starts the installed game with it, which joins the
# Linux host the link names.
start_linux_game_in "" host "$display_a" "$dir" --serve
find_window host_window "$display_a"
wait_for 10 "the host listening" listens "$GAME_PID_host" 4567
(cd "$WORK" && DISPLAY=$display_b exec "$WINE" start /wait ostrelvale://127.0.0.1:4567 \
    >"$WORK/linked.out" 2>"$WORK/linked.err") &
PIDS+=($!)
linked_pid=$!
find_window linked_window "$display_b"
joined() { ss -Htn state established '( dport = :4567 )' | grep -q .; }
wait_for 15 "the linked game joined the host" joined
close_window "$display_b" "$linked_window" "$linked_pid"
close_window "$display_a" "$host_window" "$GAME_PID_host"

# The uninstaller runs from a copy of itself, which ends after the copy has begun: the files
# are gone when it has done.
wine_run 60 "$installed/Uninstall.exe" /S || fail "the silent uninstall failed"
removed() { [ ! -e "$installed" ] && [ ! -e "$start_menu" ]; }
wait_for 30 "the uninstaller to remove $installed and the Start menu's folder" removed
for key in 'HKLM\Software\Classes\ostrelvale' "$UNINSTALL_KEY"; do
    ! wine_run 30 reg query "$key" || fail "$key is still in the registry"
done
echo PASS
