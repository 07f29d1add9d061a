#!/usr/bin/env bash
# install_test.sh BUILD_DIR SCRATCH: installs the build into SCRATCH and checks
# what the desktop and the package tools will look at.
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
id=org.vek_workbench.vek
for f in lib/vek/vek lib/vek/vekxml lib/vek/vekcorpus lib/vek/installed lib/vek/settings.ini \
  lib/vek/templates/structure.xml lib/vek/help/help.cfg lib/vek/user/demo/settings.ini \
  share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
  share/mime/packages/$id.xml share/metainfo/$id.metainfo.xml; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for tool in vek vekxml vekcorpus; do
  [ -L "$prefix/bin/$tool" ] || fail "bin/$tool is not a link"
  [ "$(readlink -f "$prefix/bin/$tool")" = "$(readlink -f "$prefix/lib/vek/$tool")" ] ||
    fail "bin/$tool does not lead to the program directory"
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" > /dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

# The file type: a structure document is known by its root element, whatever
# its name, and by the glob.
export XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share:/usr/share"
update-mime-database "$prefix/share/mime"
grep -q "application/x-vek-structure+xml" "$prefix/share/mime/types" || fail "the MIME type is unknown"
grep -q "structureTable" "$prefix/share/mime/XMLnamespaces" || fail "no root element rule"
grep -q "vek.xml" "$prefix/share/mime/globs2" || fail "no glob"

# The installed command-line tools run from the path and find their files.
"$prefix/bin/vekxml" valid "$prefix/lib/vek/templates/structure.xml" > /dev/null
"$prefix/bin/vekcorpus" outline "$prefix/lib/vek/user/demo/caesar.xml" | grep -q "urn:" ||
  fail "vekcorpus outline of the shipped demo"
echo "installed and valid"
