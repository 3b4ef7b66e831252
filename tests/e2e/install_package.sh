# Installing and packaging as a distribution would: `cmake --install` into a fresh prefix puts
# every file in its place (and the desktop entry and AppStream metadata validate, and every link of
# the installed documentation works), and
# `cpack -G DEB` makes a package that lists the same files, with its library dependencies and a
# copyright file holding the licence and the notices.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
build_dir=$(cd "$BIN_DIR/.." && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps test)"
done

installed=(
  bin/riveroduzu
  bin/nebbo-report
  share/applications/riveroduzu.desktop
  share/metainfo/riveroduzu.metainfo.xml
  share/man/man1/riveroduzu.1.gz
  share/man/man1/nebbo-report.1.gz
  share/doc/riveroduzu/README.md
  share/doc/riveroduzu/LICENSE
  share/doc/riveroduzu/THIRD-PARTY-NOTICES
  share/doc/riveroduzu/copyright
)
# The notes the README links, where its links lead.
for page in "$source_dir"/docs/*.md; do
  installed+=("share/doc/riveroduzu/docs/$(basename "$page")")
done
for picture in "$source_dir"/docs/images/*.png; do
  installed+=("share/doc/riveroduzu/docs/images/$(basename "$picture")")
done
for size in 16 24 32 48 64 128 256; do
  installed+=("share/icons/hicolor/${size}x${size}/apps/riveroduzu.png")
done
# The screen-reader module, in the library folder the build was configured with.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build_dir/CMakeCache.txt")
installed+=("${libdir:-lib}/riveroduzu/libriveroduzu-atk.so")
installed+=("${libdir:-lib}/riveroduzu/libriveroduzu-wayland.so")

prefix="$E2E_WORK/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$E2E_WORK/install.out" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$E2E_WORK/install.out")"
for file in "${installed[@]}"; do
  [[ -s "$prefix/$file" ]] || fail "the install has no $file"
done
[[ ! -e "$prefix/bin/nebbo" ]] || fail "the sample target was installed"
for size in 16 24 32 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/riveroduzu.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}x$size icon is not $size pixels"
done
[[ -x "$prefix/bin/riveroduzu" && -x "$prefix/bin/nebbo-report" ]] || fail "programs not executable"
# Every relative link of the installed documentation leads to an installed file, and a link to a
# heading (#...) to a heading of that page, as a Markdown viewer makes its anchors.
dead=$(python3 - "$prefix/share/doc/riveroduzu" <<'PY'
import pathlib, re, sys
root = pathlib.Path(sys.argv[1])
def anchors(page):
    text = re.sub(r"^```.*?^```", "", page.read_text(), flags=re.M | re.S)
    return {re.sub(r"[^\w\- ]", "", h.strip().lower()).replace(" ", "-")
            for h in re.findall(r"^#+ (.*)$", text, flags=re.M)}
for page in sorted(root.rglob("*.md")):
    text = re.sub(r"^```.*?^```", "", page.read_text(), flags=re.M | re.S)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        file = (page.parent / path).resolve() if path else page
        if not file.is_file() or root.resolve() not in file.parents:
            print(f"{page.relative_to(root)}: {target} (no such installed file)")
        elif anchor and file.suffix == ".md" and anchor not in anchors(file):
            print(f"{page.relative_to(root)}: {target} (no such heading)")
PY
) || fail "the link check did not run"
[[ -z "$dead" ]] || fail "dead links in the installed documentation: $dead"
"$prefix/bin/riveroduzu" --version | grep -q '^riveroduzu [0-9]' || fail "the installed shell does not run"

desktop-file-validate "$prefix/share/applications/riveroduzu.desktop" >"$E2E_WORK/desktop.out" 2>&1 ||
  fail "the desktop entry does not validate: $(cat "$E2E_WORK/desktop.out")"
entry="$prefix/share/applications/riveroduzu.desktop"
grep -qx 'Name=Nebbo Shell' "$entry" || fail "the entry's name is not the window's"
grep -qx 'StartupNotify=true' "$entry" || fail "no startup notification"
grep -q '^Keywords=.*nebbo' "$entry" || fail "no keywords"
appstreamcli validate --no-net "$prefix/share/metainfo/riveroduzu.metainfo.xml" \
  >"$E2E_WORK/metainfo.out" 2>&1 || fail "the metadata does not validate: $(cat "$E2E_WORK/metainfo.out")"
for page in riveroduzu.1.gz nebbo-report.1.gz; do
  man --warnings -l "$prefix/share/man/man1/$page" 2>"$E2E_WORK/man.err" >"$E2E_WORK/man.out"
  [[ ! -s "$E2E_WORK/man.err" ]] || fail "$page has faults: $(cat "$E2E_WORK/man.err")"
  grep -q 'EXIT STATUS' "$E2E_WORK/man.out" || fail "$page does not read as a man page"
done
# The C++ runtime is inside the programs unless the build said otherwise.
if grep -q '^RIVERODUZU_STATIC_CXX_RUNTIME:BOOL=ON' "$build_dir/CMakeCache.txt" &&
  ! grep -q '^RIVERODUZU_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt"; then
  ! ldd "$prefix/bin/riveroduzu" | grep -q libstdc++ || fail "the shell needs the shared libstdc++"
fi

# The package, made in a folder of its own.
(cd "$build_dir" && cpack -G DEB -B "$E2E_WORK/package") >"$E2E_WORK/cpack.out" 2>&1 ||
  fail "cpack failed: $(tail -n 5 "$E2E_WORK/cpack.out")"
deb=$(ls "$E2E_WORK"/package/riveroduzu_*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || fail "cpack made no .deb: $(tail -n 5 "$E2E_WORK/cpack.out")"
dpkg-deb -c "$deb" | awk '{print $6}' >"$E2E_WORK/contents"
for file in "${installed[@]}"; do
  grep -qx "./usr/$file" "$E2E_WORK/contents" || fail "the package has no /usr/$file"
done
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libc6* && "$depends" == *libx11* ]] ||
  fail "the dependencies were not worked out: '$depends'"
for loaded in libfreetype6 libfontconfig1 libfribidi0 libharfbuzz0b libwayland-client0; do
  [[ "$depends" == *"$loaded"* ]] || fail "the package does not depend on $loaded: '$depends'"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/riveroduzu/copyright >"$E2E_WORK/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$E2E_WORK/copyright" || fail "the copyright file is not in Debian's format"
while IFS= read -r line; do
  [[ -z "$line" ]] && continue
  grep -qF -- " $line" "$E2E_WORK/copyright" || fail "the copyright file lacks '$line'"
done < <(cat "$source_dir/LICENSE" "$source_dir/THIRD-PARTY-NOTICES")
# apt accepts it: every dependency can be had (a simulation; nothing is installed).
if command -v apt-get >/dev/null; then
  apt-get install -s "$deb" >"$E2E_WORK/apt.out" 2>&1 ||
    fail "apt-get would not install it: $(tail -n 5 "$E2E_WORK/apt.out")"
fi
echo PASS
