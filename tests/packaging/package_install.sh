#!/usr/bin/env bash
# Installs the Debian package on a clean Debian system as a user would (dpkg -i, then apt-get -f
# install brings the dependencies), writes the demo's intermediate file with the installed
# programs as two ordinary users at the same time, compares it with the reviewed file, then
# purges the package and checks that nothing of it is left.
#
#   package_install.sh PACKAGE.deb REFERENCE.xml WORK_DIR SCREENSHOT.png
#
# Then, as the README's installed-package section walks a user: the demo laid out at the
# system's places (zaimudb build --system), where both users' command lines find it without any
# variable, and the menu entry's command starting the wizard on it under Xvfb, whose screen is
# kept as SCREENSHOT.png.
#
# The clean system is a minimal Debian root made by debootstrap (the release of this machine)
# in WORK_DIR, used in a private mount namespace and removed afterwards; the downloaded .debs
# are kept in WORK_DIR/cache for the next run. Exit 77 (skipped) without root, debootstrap,
# private mounts or the Debian mirror. SUIREI_DEBIAN_MIRROR overrides the mirror.
set -euo pipefail
deb=$(realpath "$1") reference=$(realpath "$2") work=$3 screenshot=$4

skip() { echo "package_install: skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "installing needs root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
unshare --mount true 2>/dev/null || skip "no private mount namespace"
mirror=${SUIREI_DEBIAN_MIRROR:-http://deb.debian.org/debian}
mirror_host=${mirror#*://}
mirror_host=${mirror_host%%/*}
timeout 10 bash -c "exec 3<>/dev/tcp/$mirror_host/80" 2>/dev/null || skip "$mirror_host unreachable"
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")

mkdir -p "$work/cache/debootstrap" "$work/cache/apt"
work=$(realpath "$work")
root=$work/root
rm -rf --one-file-system "$root"
trap 'rm -rf --one-file-system "$root"' EXIT
started=$SECONDS
# In a private mount namespace too: the mounts debootstrap makes in the root go with it, even
# when it is killed.
unshare --mount --propagation private \
  debootstrap --variant=minbase --cache-dir="$work/cache/debootstrap" "$suite" "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log" >&2; exit 1; }
echo "package_install: clean $suite root in $((SECONDS - started)) s"
mkdir -p "$root/tmp/package"
cp "$deb" "$root/tmp/package/"

# The steps inside the clean root. The demo folder's name has Japanese, a quote, a blank and
# "#", and the user may not write the installation: the programs must not need to.
cat >"$root/tmp/package/steps.sh" <<'STEPS'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
deb=$(ls /tmp/package/*.deb)
apt-get update -qq
dpkg -i "$deb" >/tmp/package/dpkg.log 2>&1 || true  # stops at the dependencies it lacks
apt-get -f install -y -qq --no-install-recommends >/tmp/package/apt.log 2>&1
status=$(dpkg-query -W -f='${db:Status-Status}' suirei-rendo)
[ "$status" = installed ] || { cat /tmp/package/dpkg.log /tmp/package/apt.log; exit 1; }

for file in $(dpkg -L suirei-rendo); do
  [ -f "$file" ] && [ -x "$file" ] || [[ "$file" == *.so ]] || continue
  if ldd "$file" | grep 'not found'; then echo "$file lacks libraries"; exit 1; fi
done

# The office's users: members of the group the package set up for the engine's lock folder, two
# of them at the same time on data sets of their own; a user outside the group is told what to do.
for user in demo demo2 outsider; do useradd --create-home "$user"; done
for user in demo demo2; do adduser --quiet "$user" firebird; done
demo='/home/demo/会計 "デモ" #1'
demo2='/home/demo2/会計 デモ 2'
run_demo() {  # USER FOLDER
  runuser -u "$1" -- env -i HOME="/home/$1" PATH=/usr/bin:/bin LANG=C.UTF-8 bash -c '
    set -euo pipefail
    cd /
    zaimudb build /usr/share/suirei-rendo/samples/a_corporation.json "$1" >/dev/null
    . "$1/env.sh"
    mkdir -p "$1/documents"
    SUIREI_RENDO_PASSWORD= suirei-rendo-cli generate --operator 9999 --tax included \
      --data "$SUIREI_COMMON_APPDATA/orvane/ledorazaimu/data/0001" --out "$1/documents/overview.xml"
    # The wizard starts and waits at its logon; a missing library or plugin ends it at once.
    status=0
    QT_QPA_PLATFORM=offscreen timeout 5 suirei-rendo 2>"$HOME/wizard.log" || status=$?
    [ "$status" -eq 124 ] || { echo "the wizard ended with $status"; cat "$HOME/wizard.log"; exit 1; }
  ' _ "$2"
}
# Qt's Japanese texts (the file dialog, a text field's menu) come with the package.
[ -f /usr/share/qt6/translations/qtbase_ja.qm ] || { echo "no Japanese translation of Qt"; exit 1; }
# Every installed program tells its version and its usage, without a display.
for program in suirei-rendo suirei-rendo-cli zaimudb; do
  runuser -u demo -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "$program" --version |
    grep -qx "$program [0-9.]*" || { echo "$program --version"; exit 1; }
  runuser -u demo -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "$program" --help >/tmp/package/help.txt ||
    { echo "$program --help failed"; exit 1; }
  grep -Eq '終了ステータス|Exit status' /tmp/package/help.txt || { echo "$program --help: no exit statuses"; exit 1; }
done
run_demo demo "$demo" >/tmp/package/demo.log 2>&1 & first=$!
run_demo demo2 "$demo2" >/tmp/package/demo2.log 2>&1 & second=$!
for job in "$first" "$second"; do
  wait "$job" || { cat /tmp/package/demo.log /tmp/package/demo2.log; exit 1; }
done
cmp "$demo/documents/overview.xml" "$demo2/documents/overview.xml"
# The file meets the installed schema, as the command line checks it.
[ -f /usr/share/suirei-rendo/intermediate-file.xsd ] || { echo "no schema installed"; exit 1; }
runuser -u demo -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
  suirei-rendo-cli check "$demo/documents/overview.xml" >/tmp/package/check.txt ||
  { echo "the written file does not check"; cat /tmp/package/check.txt; exit 1; }
# Without systemd in the clean root the engine made the folder for its first user: the group's.
[ "$(stat -c '%G %a' /tmp/firebird)" = "firebird 770" ] || {
  echo "lock folder: $(stat -c '%U:%G %a' /tmp/firebird)"; exit 1; }
status=0
runuser -u outsider -- env -i HOME=/home/outsider PATH=/usr/bin:/bin LANG=C.UTF-8 \
  zaimudb build /usr/share/suirei-rendo/samples/a_corporation.json /home/outsider/demo \
  2>/tmp/package/outsider.log || status=$?
grep -q 'sudo adduser outsider firebird' /tmp/package/outsider.log && [ "$status" -eq 2 ] || {
  echo "the user outside the group was not told the fix ($status):"; cat /tmp/package/outsider.log
  exit 1; }
cp "$demo/documents/overview.xml" /tmp/package/overview.xml

# From the menu: the demo at the system's places, found without variables.
zaimudb build --system /usr/share/suirei-rendo/samples/a_corporation.json >/tmp/package/system.log 2>&1 ||
  { cat /tmp/package/system.log; exit 1; }
for user in demo demo2; do
  runuser -u "$user" -- env -i HOME="/home/$user" PATH=/usr/bin:/bin LANG=C.UTF-8 bash -c '
    cd / && SUIREI_RENDO_PASSWORD= suirei-rendo-cli generate --rec 1 --operator 9999 \
      --tax included --out "$HOME/menu.xml" >/dev/null' || { echo "$user: the system demo failed"; exit 1; }
done
cmp /home/demo/menu.xml /home/demo2/menu.xml
cp /home/demo/menu.xml /tmp/package/menu.xml
apt-get install -y -qq --no-install-recommends xvfb xauth >/tmp/package/xvfb.log 2>&1
mkdir -p /tmp/package/screen
# -displayfd: Xvfb takes a free display (the root shares the host's abstract sockets, where
# another server may hold any fixed number) and writes it once it accepts connections; its
# socket appears before that, and a wizard started in between finds no display on a busy machine.
Xvfb -displayfd 3 -ac -nolisten tcp -screen 0 1024x768x24 -fbdir /tmp/package/screen \
  >/tmp/package/xvfb-run.log 2>&1 3>/tmp/package/xvfb.ready &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT  # whatever fails below, the server goes
for _ in $(seq 300); do [ -s /tmp/package/xvfb.ready ] && break; sleep 0.1; done
[ -s /tmp/package/xvfb.ready ] || { echo "Xvfb did not start"; cat /tmp/package/xvfb-run.log; exit 1; }
display=":$(tr -d '\n' </tmp/package/xvfb.ready)"
command=$(sed -n 's/^Exec=//p' /usr/share/applications/suirei-rendo.desktop)
runuser -u demo -- env -i HOME=/home/demo PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" \
  timeout 120 $command 2>/tmp/package/menu.log & menu=$!
# The screen is kept once the wizard has drawn on it, and two seconds more for the rest of its
# windows (a busy machine takes longer to start it; the text cursor blinks, so the screen never
# stays still).
empty=$(md5sum </tmp/package/screen/Xvfb_screen0)
for _ in $(seq 120); do
  sleep 0.5
  [ "$(md5sum </tmp/package/screen/Xvfb_screen0)" != "$empty" ] && break
done
sleep 2
cp /tmp/package/screen/Xvfb_screen0 /tmp/package/menu.xwd
# Still running: waiting at its logon, as it should.
kill -0 "$menu" 2>/dev/null || {
  status=0; wait "$menu" || status=$?
  echo "the menu entry's wizard ended with $status"; cat /tmp/package/menu.log; exit 1; }
kill -TERM "$menu"  # runuser and timeout hand it on; the wizard ends cleanly on it
wait "$menu" || true
kill "$xvfb"

# What runs as root may leave: a computation error report beside the program folder, and the
# network drive table.
echo report >/usr/lib/suirei-rendo/FB_ERROR.TXT
echo report >/usr/lib/suirei-rendo/FB_ERROR.LOG
mkdir -p /var/lib/suirei && echo 'D /mnt/office' >/var/lib/suirei/network-drives

dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\.||' >/tmp/package/paths
dpkg --purge suirei-rendo >/tmp/package/purge.log 2>&1 || { cat /tmp/package/purge.log; exit 1; }
left=0
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "left after purge: $path"; left=1; fi
done </tmp/package/paths
for folder in /usr/lib/suirei-rendo /usr/share/suirei-rendo /usr/share/doc/suirei-rendo /var/lib/suirei; do
  [ ! -e "$folder" ] || { echo "left after purge: $folder"; left=1; }
done
exit "$left"
STEPS

started=$SECONDS
unshare --mount --propagation private bash -c '
  set -e
  root=$1 cache=$2
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount --bind "$cache" "$root/var/cache/apt/archives"
  chroot "$root" /bin/bash /tmp/package/steps.sh
' _ "$root" "$work/cache/apt"
echo "package_install: installed, ran and purged in $((SECONDS - started)) s"

for written in "$root/tmp/package/overview.xml" "$root/tmp/package/menu.xml"; do
  xmllint --noout "$written"
  cmp "$written" "$reference" || { echo "the installed program wrote another file than $reference" >&2; exit 1; }
done
echo "package_install: the installed suirei-rendo-cli wrote the reviewed file, also on the system demo"
mkdir -p "$(dirname "$screenshot")"
"$(dirname "$0")/xwd_to_png.py" "$root/tmp/package/menu.xwd" "$screenshot"
echo "package_install: the menu entry's wizard: $screenshot"
