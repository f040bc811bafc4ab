#!/usr/bin/env bash
# tools/gen-sounds on a machine without sox and espeak-ng: one warning, and still a sound file
# for every clip the full build makes (the index the build made is the list to cover).
#
#   gen_sounds_without_tools.sh GEN_SOUNDS BUILT_INDEX
set -euo pipefail
gen=${1:?gen-sounds} built=${2:?index.txt of the build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A PATH with the shell's basic tools and neither sox nor espeak-ng.
mkdir "$work/bin"
for tool in bash env mkdir mv rm tr head cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done

PATH="$work/bin" "$gen" "$work/out" 2>"$work/err"
warnings=$(grep -c "warning" "$work/err" || true)
if [ "$warnings" != 1 ]; then
  echo "expected one warning, got $warnings:"; cat "$work/err"; exit 1
fi

failed=0
while IFS=$'\t' read -r clip file; do
  made=$(grep -P "^\Q$clip\E\t" "$work/out/index.txt" | cut -f2 || true)
  if [ -z "$made" ]; then echo "no tone for clip \"$clip\""; failed=1; continue; fi
  # A RIFF WAV with samples after its 44-byte header.
  if [ "$(head -c 4 "$work/out/$made")" != RIFF ] || [ "$(wc -c <"$work/out/$made")" -le 44 ]; then
    echo "clip \"$clip\": $made is no sound"; failed=1
  fi
done <"$built"
[ $failed -eq 0 ] && echo "every clip of $(wc -l <"$built") has a tone"
exit $failed
