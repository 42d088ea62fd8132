#!/usr/bin/env bash
# What the Debian package holds: exactly the files of expected_contents.txt with their modes,
# folders that anyone may enter but only root may change, its control fields, a desktop entry
# that validates and starts a program the package puts on the PATH, and nothing that lintian
# finds wrong with it (Debian's policy: copyright, changelog, manual pages ...).
#
#   package_contents.sh PACKAGE.deb EXPECTED_CONTENTS UDR_DIR VERSION
set -euo pipefail
deb=$1 expected=$2 udr_dir=$3 version=$4
failures=0
fail() { echo "package_contents: $*" >&2; failures=$((failures + 1)); }

listing=$(dpkg-deb --contents "$deb")
# "mode owner size date time ./path [-> target]" without size and date, and without "./".
entries=$(awk '{ $3 = $4 = $5 = ""; print }' <<<"$listing" | sed -e 's/ \+/ /g' -e 's| \./| |')

want=$(grep -v '^#' "$expected" | sed "s|UDR_DIR|${udr_dir#/}|" | sort)
have=$(grep -v '^d' <<<"$entries" | sort)
if [ "$want" != "$have" ]; then
  fail "files differ from $expected (< expected, > in the package):"
  diff <(echo "$want") <(echo "$have") >&2 || true
fi
while read -r mode owner path; do
  [ "$mode $owner" = "drwxr-xr-x root/root" ] || fail "folder $path is $mode $owner"
done < <(grep '^d' <<<"$entries")

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = suirei-rendo ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), the project's is $version"
for section in Maintainer Section Priority Description; do
  [ -n "$(field "$section")" ] || fail "no $section"
done
# The libraries found by dpkg-shlibdeps and what the programs load at run time.
depends=$(field Depends)
for package in libfbclient2 libqt6widgets6 firebird3.0-server-core fonts-noto-cjk \
  qt6-translations-l10n adduser; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb --extract "$deb" "$work/root"
dpkg-deb --control "$deb" "$work/control"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "$script is not executable"
done
desktop=$work/root/usr/share/applications/suirei-rendo.desktop
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -q '^Name\[ja\]=翠嶺連動コンポーネント$' "$desktop" || fail "the desktop entry has no Japanese name"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -L "$work/root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is no program in /usr/bin"

lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian: $(lintian "$deb" 2>/dev/null)"

[ "$failures" -eq 0 ] || exit 1
echo "package_contents: $(wc -l <<<"$have") files as expected"
