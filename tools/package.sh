#!/usr/bin/env bash
# Builds the Debian package of the editor, build/package/oxbeam_<version>_<arch>.deb,
# through CPack (its dependencies found by dpkg-shlibdeps), and checks it:
# lintian on the package, desktop-file-validate on the desktop entry,
# appstreamcli on the metainfo. Any error of theirs fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
tools/setup.sh package
oxbeam_build default -- oxbeam oxbeam_documentation
rm -rf build/package
cpack --preset default >/dev/null
deb=$(ls build/package/oxbeam_*.deb)

echo "== lintian $deb"
lintian --fail-on error --info "$deb"
echo "== desktop-file-validate oxbeam.desktop"
desktop-file-validate packaging/oxbeam.desktop
echo "== appstreamcli validate --no-net org.oxbeam.contenteditor.metainfo.xml"
appstreamcli validate --no-net build/packaging/org.oxbeam.contenteditor.metainfo.xml
echo "built $deb"
