#!/bin/bash
# Takes the README's pictures again: the real program under a virtual X server against the
# simulated port services, one PNG per kind of window, into docs/. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh tidex tidex-sites
missing=()
for p in imagemagick faketime; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x900x24 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

port="${TIDEX_SHOTS_PORT:-18090}"
build/bin/tidex-sites --listen "127.0.0.1:$port" >/dev/null 2>&1 &
pids+=($!)
control="http://127.0.0.1:$port/_control"
for _ in $(seq 50); do curl -sf "$control/log" >/dev/null && break; sleep 0.1; done

# The account and the number 01VXXX saved as the console saves its fields; every server on
# loopback; the pilots of the simulated board.
b64() { printf '%s' "$1" | base64; }
{
  printf '[setup]\r\n004=0\r\n001=%s\r\n002=%s\r\n003=%s\r\n' "$(b64 TIDEX)" "$(b64 PASS)" "$(b64 01VXXX)"
  printf '[servers]\r\n'
  for key in board boardip customs imct maker; do printf '%s=http://127.0.0.1:%s\r\n' "$key" "$port"; done
} >"$work/Tidex.ini"
build/bin/tidex-sites --pilots-ini >>"$work/Tidex.ini"
# Two remote notification targets for the settings window.
{
  printf '[notify]\r\nphone=email\r\nhook=webhook\r\n'
  printf '[notify phone]\r\naddress=smtps://smtp.example.com:465\r\nuser=duty@example.com\r\n'
  printf 'from=duty@example.com\r\nto=duty@example.com\r\nevents=alert,finding,blind\r\n'
  printf 'quiet=22:00-07:00\r\nquietevents=alert\r\n'
  printf '[notify hook]\r\naddress=http://127.0.0.1:%s/hooks/tidex\r\nevents=alert,finding\r\n' "$port"
} >>"$work/Tidex.ini"

printf 'CHECK\n01VXXX\n' | curl -sf -X POST --data-binary @- "$control/maker/batch-list" >/dev/null
curl -sf -X POST "$control/imct/found?regno=01VXXX&vessel=%20YM%20HARMONY%20&laden=12&empty=3" >/dev/null

export TIDEX_HOME="$work" QT_QPA_PLATFORM=xcb
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
# Shortly before a half-hour mark: the remote batch opens the registration monitor.
faketime -f "@2026-12-08 10:28:40" build/bin/tidex >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q '004=0' "$work/Tidex.ini" 2>/dev/null && break; sleep 0.2; done
sleep 2
build/bin/tidex >/dev/null 2>&1 || true  # a second start brings the hidden console forward

window() {  # the id of the visible window titled exactly $1, waiting up to $2 seconds
  for _ in $(seq $(($2 * 5))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && echo "$id" && return 0
    sleep 0.2
  done
  echo "no window titled $1" >&2
  return 1
}
shot() {  # raises the window titled $1 (found anew: Qt may replace it) as docs/$2.png
  local id
  id=$(window "$1" 30)
  xdotool windowraise "$id"
  sleep 1
  import -window "$id" "docs/$2.png"
  echo "docs/$2.png"
}
# A console button's centre, in the console's client area below its menu bar.
press() { xdotool mousemove --window "$console" "$1" "$(($2 + 25))" click 1; }

# Every click on the console comes before the monitors' alerts, which keep them on top.
caption=$(build/bin/tidex --version)
console=$(window "$caption" 20)
shot "$caption" console

# "設定" in the menu bar, its first target selected.
xdotool mousemove --window "$console" 180 12 click 1
settings=$(window '設定' 20)
sleep 1
xdotool mousemove --window "$settings" 600 40 click 1
shot '設定' settings-window
xdotool windowunmap "$settings"

press 218 255  # "BC"
window '卸貨淮單清表查詢' 20 >/dev/null
sleep 3
shot '卸貨淮單清表查詢' imct-login-window
xdotool windowunmap "$(window '卸貨淮單清表查詢' 5)"

press 373 55  # "淮單重櫃查詢"
shot '訊息' customs-answer
for _ in $(seq 50); do  # it closes itself
  xdotool search --onlyvisible --name '^訊息$' >/dev/null 2>&1 || break
  sleep 0.2
done

press 420 283  # "碼頭" for wharf 1108
window 1108 20 >/dev/null
sleep 5
curl -sf -X POST "$control/board/time?wharf=1108&vessel=YM%20HARMONY&time=23:45" >/dev/null

window 01VXXX 60 >/dev/null  # opened by the batch at 10:29, shown by its alert
sleep 5
shot 01VXXX registration-monitor

sleep 70  # the wharf monitor's next reload finds the moved time and alerts
shot 1108 wharf-monitor

# The change log of this run: the alerting monitors taken off the screen (they would come
# forward every five seconds), "變更紀錄" in the console's menu bar, the wharf alert selected.
xdotool windowunmap "$(window 1108 5)"
xdotool windowunmap "$(window 01VXXX 5)"
xdotool windowraise "$console"
# With no tray on this display the console's menu bar has gained "TryaMenu" by now.
xdotool mousemove --window "$console" 137 12 click 1
log=$(window '變更紀錄' 20)
sleep 1
xdotool windowmove "$log" 0 0
sleep 1
xdotool mousemove --window "$log" 300 76 click 1  # the newest entry: the wharf alert
shot '變更紀錄' change-log
