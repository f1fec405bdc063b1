#!/usr/bin/env bash
# Edits INI files and converts a group on a FAT16 disk image mounted through fusefat, as DOSBox
# and 86Box images are: a file system without hard links, a no-replace rename, owners or
# permission bits. Exits 77 (skipped, with the reason) where the image can't be made or mounted.
# Run as: fat-image-test.sh ORMIVA TAVLIN SAMPLES
set -euo pipefail
ormiva=$1 tavlin=$2 samples=$3

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "mounting the image needs root"
[ -c /dev/fuse ] || skip "no /dev/fuse"
# mkfs.vfat is in sbin, which a user's PATH may lack.
export PATH=$PATH:/sbin:/usr/sbin
for tool in mkfs.vfat fusefat; do
  command -v "$tool" >/dev/null || skip "no $tool (packages dosfstools, fusefat)"
done

work=$(mktemp -d)
disk=$work/mnt
cleanup() {
  fusermount -u "$disk" 2>/dev/null || umount "$disk" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$disk"
dd if=/dev/zero of="$work/disk.img" bs=1M count=16 status=none
mkfs.vfat -F 16 "$work/disk.img" >/dev/null
fusefat -o rw+ "$work/disk.img" "$disk" >/dev/null 2>&1 || skip "fusefat can't mount here"
mount | grep -q " $disk " || skip "fusefat can't mount here"

fail() { echo "FAILED: $*"; exit 1; }
same() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }
contains() { grep -q "$2" "$1" || fail "$1 lacks $2"; }
# A GRI file dates its conversion to the second, so two conversions agree but for that line.
same_gri() {
  local mask='s/^; Decompiled at .*\r$/; Decompiled at <time>\r/'
  cmp -s <(sed "$mask" "$1") <(sed "$mask" "$2") || fail "$1 differs from $2"
}
no_leftovers() {
  if ls "$disk" | grep -qiE 'ormiva-new|tavlin-new'; then fail "leftovers: $(ls "$disk")"; fi
}

cp "$samples/win31igdrv/SYSTEM.INI" "$disk/SYSTEM.INI"
cp "$samples/win31igdrv/SYSTEM.INI" "$work/original"
printf '+[boot]fat=1\r\n' >"$disk/A.CMD"
printf '+[boot]fat=2\r\n' >"$disk/B.CMD"

# An edit: the old file becomes the backup by two renames, the new one complete before them.
out=$("$ormiva" /v "$disk/SYSTEM.INI" "$disk/A.CMD") || fail "edit: $out"
contains "$disk/SYSTEM.INI" 'fat=1'
same "$disk/SYSTEM.bak" "$work/original"
no_leftovers
cp "$disk/SYSTEM.INI" "$work/first"

# The backups turn: the old backup goes, the last INI file becomes it.
out=$("$ormiva" /v "$disk/SYSTEM.INI" "$disk/B.CMD") || fail "second edit: $out"
echo "$out" | grep -q 'Deleting old backup' || fail "no old backup deleted: $out"
contains "$disk/SYSTEM.INI" 'fat=2'
same "$disk/SYSTEM.bak" "$work/first"

# /n creates a missing file; the DOS name in another letter case finds the same one.
out=$("$ormiva" /n "$disk/NEW.INI" "$disk/A.CMD") || fail "/n: $out"
contains "$disk/NEW.INI" 'fat=1'
out=$("$ormiva" /n "$disk/new.ini" "$disk/B.CMD") || fail "/n again: $out"
contains "$disk/new.ini" 'fat=2'
no_leftovers

# A run killed between its two renames: the next one restores the backup and edits it.
cp "$disk/SYSTEM.INI" "$work/before-kill"
rm "$disk/SYSTEM.bak"
mv "$disk/SYSTEM.INI" "$disk/SYSTEM.bak"
printf '[boot]\r\nhalf' >"$disk/SYSTEM.INI.ormiva-new"
out=$("$ormiva" /v /n "$disk/SYSTEM.INI" "$disk/A.CMD") || fail "after a kill: $out"
echo "$out" | grep -q 'Restoring' || fail "not restored: $out"
same "$disk/SYSTEM.bak" "$work/before-kill"
contains "$disk/SYSTEM.INI" 'fat=1'
no_leftovers

# tavlin: a group decompiled, then compiled over the existing one, which becomes its backup.
cp "$samples/win31igdrv/MAIN.GRP" "$disk/MAIN.GRP"
cp "$samples/win31igdrv/MAIN.GRP" "$work/MAIN.GRP"
out=$("$tavlin" /d "$disk/MAIN.GRP" "$disk/MAIN.GRI") || fail "tavlin /d: $out"
cp "$disk/MAIN.GRI" "$work/MAIN.GRI"
out=$("$tavlin" /c "$disk/MAIN.GRP" "$disk/MAIN.GRI") || fail "tavlin /c: $out"
same "$disk/MAIN.GRb" "$work/MAIN.GRP"
out=$("$tavlin" /d "$disk/MAIN.GRP" "$disk/AGAIN.GRI") || fail "tavlin /d again: $out"
same_gri "$disk/AGAIN.GRI" "$work/MAIN.GRI"
no_leftovers
echo "FAT16 image: every edit and conversion done"
