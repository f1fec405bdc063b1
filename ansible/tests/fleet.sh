#!/usr/bin/env bash
# Ten workstations, each a network namespace with its own sshd on its own address and its own copy
# of a Windows 3.1 installation, and one rollout playbook over all ten with forks 10, through
# Ansible's ssh as it runs on a real fleet (no pipelining: the module's commands run under ssh -tt):
#   1. changed on all   2. unchanged on all, nothing touched   3. check mode of the next rollout:
#   changed on all, nothing written   4. that rollout with ws05 mounted read-only: ws05 fails with
#   the reason, the nine others change.
#   fleet.sh MODULE SOURCE_DIR ORMIVA TAVLIN WORK_DIR PYTHON   (MODULE: ormiva or tavlin)
# Needs root and `ip netns`; skips (exit 77) with the reason otherwise. Everything it makes is
# removed on every exit; namespaces left by a run that was killed are removed by the next one.
set -euo pipefail
module=$1
source=$2
ormiva=$3
tavlin=$4
work=$5
python=$6
tests=$source/ansible/tests
hosts=10
prefix="ormiva-fleet-"
tag=$prefix$$

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ "$(id -u)" = 0 ] || skip "the fleet test needs root (network namespaces, mounts)"
for tool in ip nsenter ssh ssh-keygen; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
sshd=$(command -v sshd || echo /usr/sbin/sshd)
[ -x "$sshd" ] || skip "sshd is not installed (Debian package openssh-server)"

# A run that was killed (a CTest time-out) had no chance to clean up: its sshds are ended and its
# namespaces removed when the shell that made them is gone.
for ns in $(ip netns list 2>/dev/null | awk '{print $1}' | grep "^$prefix" || true); do
  owner=${ns#"$prefix"}
  owner=${owner%%-*}
  if ! kill -0 "$owner" 2>/dev/null; then
    for pid in $(ip netns pids "$ns" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    ip netns delete "$ns" 2>/dev/null || true
  fi
done

fleet=$work/fleet
mkdir -p "$fleet/public" "$fleet/tools"
namespaces=()
sshd_pids=()
readonly_dir=""
cleanup() {
  set +e
  if [ -n "$readonly_dir" ]; then
    nsenter -t "${sshd_pids[4]}" -m umount "$readonly_dir" 2>/dev/null
  fi
  for pid in "${sshd_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${sshd_pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  for ns in "${namespaces[@]}"; do
    for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
    ip netns delete "$ns"
  done
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP

ctl=$tag-ctl
ip netns add "$ctl" 2>"$fleet/netns.err" || skip "cannot make network namespaces here: $(cat "$fleet/netns.err")"
namespaces+=("$ctl")
ip -n "$ctl" link set lo up
ip -n "$ctl" link add br0 type bridge
ip -n "$ctl" addr add 10.231.0.1/24 dev br0
ip -n "$ctl" link set br0 up

# The privilege separation folder that the openssh-server package makes at boot.
mkdir -p /run/sshd
ssh-keygen -q -t ed25519 -N '' -C fleet-admin -f "$fleet/admin_key"
cp "$fleet/admin_key.pub" "$fleet/authorized_keys"
# The programs on the workstations' PATH, refusing a terminal on standard input: without
# pipelining Ansible runs a module under ssh -tt, and the modules must not pass that terminal on.
wrap() {
  printf '#!/bin/sh\n[ -t 0 ] && { echo "%s: standard input is a terminal"; exit 99; }\nexec %q "$@"\n' \
    "$1" "$2" >"$fleet/tools/$1"
  chmod +x "$fleet/tools/$1"
}
wrap ormiva "$ormiva"
wrap tavlin "$tavlin"
inventory=$fleet/inventory.ini
{
  echo "[workstations]"
  for i in $(seq $hosts); do
    printf 'ws%02d ansible_host=10.231.0.%d dos_c=%s\n' "$i" $((10 + i)) "$fleet/ws$(printf %02d "$i")/c"
  done
  echo "[workstations:vars]"
  echo "ansible_user=root"
  echo "ansible_ssh_private_key_file=$fleet/admin_key"
  echo "ansible_ssh_common_args='-o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR'"
  echo "ansible_python_interpreter=$python"
  echo "public=$fleet/public"
  echo "tools=$fleet/tools"
} >"$inventory"

for i in $(seq $hosts); do
  ws=ws$(printf %02d "$i")
  ns=$tag-$ws
  ip netns add "$ns"
  namespaces+=("$ns")
  ip -n "$ns" link set lo up
  ip -n "$ctl" link add "v$i" type veth peer name eth0 netns "$ns"
  ip -n "$ctl" link set "v$i" master br0 up
  ip -n "$ns" addr add "10.231.0.$((10 + i))/24" dev eth0
  ip -n "$ns" link set eth0 up

  # Half the fleet from one installation, half from another: the same rollout fits both.
  origin=$([ $((i % 2)) = 1 ] && echo win31igdrv || echo autodoxx)
  mkdir -p "$fleet/$ws/c/WINDOWS" "$fleet/$ws/ssh"
  cp -p "$source/samples/$origin/"* "$fleet/$ws/c/WINDOWS/"
  ssh-keygen -q -t ed25519 -N '' -f "$fleet/$ws/ssh/host_key"
  cat >"$fleet/$ws/ssh/sshd_config" <<EOF
ListenAddress 10.231.0.$((10 + i))
HostKey $fleet/$ws/ssh/host_key
AuthorizedKeysFile $fleet/authorized_keys
PidFile none
StrictModes no
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
Subsystem sftp internal-sftp
LogLevel ERROR
EOF
  ip netns exec "$ns" "$sshd" -D -f "$fleet/$ws/ssh/sshd_config" -E "$fleet/$ws/ssh/sshd.log" &
  sshd_pids+=($!)
done
for i in $(seq $hosts); do
  for try in $(seq 100); do
    ip netns exec "$ctl" bash -c "exec 3<>/dev/tcp/10.231.0.$((10 + i))/22" 2>/dev/null && break
    [ "$try" = 100 ] && { cat "$fleet"/ws*/ssh/sshd.log >&2; fail "the sshd of ws$(printf %02d "$i") does not answer"; }
    sleep 0.1
  done
done

# The server share: the Main group of rollout 1 (a decompiled Windows 3.1 group with a NetWare item)
# and of rollout 2 (one more item).
"$tavlin" /d "$source/samples/win31igdrv/MAIN.GRP" "$fleet/public/MAIN1.GRI" >/dev/null ||
  fail "$tavlin cannot decompile the sample group"
item() { printf '\r\n[%s]\r\nCommand=%s\r\nIconFile=%s\r\nIconPosX=%d\r\nIconPosY=0\r\nIconNr=0\r\nPath=F:\\PUBLIC\r\n' "$@"; }
item "NetWare Tools" NWUSER.EXE NWUSER.EXE 300 >>"$fleet/public/MAIN1.GRI"
cp "$fleet/public/MAIN1.GRI" "$fleet/public/MAIN2.GRI"
item "Mail" WMAIL.EXE WMAIL.EXE 360 >>"$fleet/public/MAIN2.GRI"

# ssh's shared connections (ControlPersist) keep their sockets with the rest of the test's state.
export ANSIBLE_SSH_CONTROL_PATH_DIR=$work/cp
run=0
# rollout N [options]: runs the playbook; leaves its exit code in $status and its output in $log.
rollout() {
  run=$((run + 1))
  log=$fleet/run$run.log
  status=0
  ip netns exec "$ctl" ansible-playbook -i "$inventory" --forks $hosts --tags "$module" -e "rollout=$1" \
    "${@:2}" "$tests/fleet_rollout.yml" >"$log" 2>&1 || status=$?
}
# fail_with_log MESSAGE: fails, showing the output of the last rollout first.
fail_with_log() {
  cat "$log" >&2
  fail "$@"
}
# expect WHAT CHANGED FAILED [HOST CHANGED FAILED]: the recap shows these counts for every host,
# but for the one host named.
expect() {
  local what=$1 changed=$2 failed=$3 other=${4:-} other_changed=${5:-} other_failed=${6:-} host want
  for i in $(seq $hosts); do
    host=ws$(printf %02d "$i")
    want="changed=$changed unreachable=0 failed=$failed"
    [ "$host" = "$other" ] && want="changed=$other_changed unreachable=0 failed=$other_failed"
    grep -Eq "^$host +: ok=[0-9]+ +${want// / +}( |$)" "$log" ||
      fail_with_log "$what: $host is not at $want"
  done
}
snapshot() {
  (cd "$fleet" && find ws*/c -type f -print0 | sort -z | xargs -0 stat -c '%n %i %s %y %z' &&
    find ws*/c -type f -print0 | sort -z | xargs -0 sha256sum)
}

started=$SECONDS
rollout 1
[ $status = 0 ] || fail_with_log "the first rollout failed"
expect "first rollout" 1 0

before=$(snapshot)
rollout 1
[ $status = 0 ] || fail_with_log "the second rollout failed"
expect "second rollout" 0 0
[ "$(snapshot)" = "$before" ] || fail "the second rollout touched files: $(diff <(echo "$before") <(snapshot))"

rollout 2 --check --diff
[ $status = 0 ] || fail_with_log "the check mode run failed"
expect "check mode" 1 0
[ "$(snapshot)" = "$before" ] || fail "check mode wrote files: $(diff <(echo "$before") <(snapshot))"
if [ "$module" = ormiva ]; then
  [ "$(grep -c '^+\[NetWare\]$' "$log")" = $hosts ] || fail_with_log "check mode shows no diff"
fi

# As root a mode does not stop writes; a read-only mount in the namespace of ws05's sshd does.
readonly_dir=$fleet/ws05/c
nsenter -t "${sshd_pids[4]}" -m mount --bind "$readonly_dir" "$readonly_dir"
nsenter -t "${sshd_pids[4]}" -m mount -o remount,bind,ro "$readonly_dir"
ws05_before=$(snapshot | grep '^ws05/\|  ws05/')
rollout 2
[ $status = 2 ] || fail_with_log "with ws05 read-only the playbook ended with $status, not 2"
expect "rollout with ws05 read-only" 1 0 ws05 0 1
# ormiva names the system's reason; tavlin's message for a group it cannot create names none.
if [ "$module" = ormiva ]; then
  failure='^fatal: \[ws05\]: FAILED!.*Read-only file system'
else
  failure='^fatal: \[ws05\]: FAILED!.*"msg": "Can.t create outfile <[^>]*MAIN.GRP>", "rc": 2'
fi
grep -q "$failure" "$log" || fail_with_log "ws05 failed without tavlin's or the system's reason"
[ "$(snapshot | grep '^ws05/\|  ws05/')" = "$ws05_before" ] || fail "ws05 changed on its read-only mount"
echo "fleet of $hosts workstations, $module: 4 rollouts in $((SECONDS - started)) s"
