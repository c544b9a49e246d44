#!/usr/bin/env bash
# The README's Slurm job array on a real, one-node Slurm cluster started on this machine.
#   scripts/slurm_check.sh            (as root, after ./test.sh has built build-test/)
# Installs Debian's slurm-wlm and munge when they are missing (no daemon is started by the
# packages), writes a munge key and a slurm.conf into a temporary folder, starts munged,
# slurmctld and slurmd from there in the foreground of this script, and submits the two code
# blocks that follow "A Slurm job array" in README.md exactly as they stand: parts.sh, then
# the lines that submit it and the merge. When the jobs have ended it compares answer.txt byte
# for byte with the same command run whole (the README's command without --part and --json).
# Every daemon it started, and every process of the jobs, is stopped on exit, failure too.
# Environment: SLURM_CHECK_TIMEOUT (seconds the jobs may take, default 600),
# SLURM_CHECK_KEEP=1 keeps the temporary folder.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build-test/bin"
TIMEOUT="${SLURM_CHECK_TIMEOUT:-600}"
start=$SECONDS

say() { echo "slurm_check.sh: $*" >&2; }
die() {
  say "FAILED: $*"
  exit 1
}

[ "$(id -u)" -eq 0 ] || die "run as root (the daemons and the package install need it)"
[ -x "$BIN/tavlon-cli" ] || die "no $BIN/tavlon-cli: run ./test.sh first"

# --- Packages -------------------------------------------------------------------------------
policy_made=""
remove_policy() {
  if [ -n "$policy_made" ]; then
    rm -f /usr/sbin/policy-rc.d
    policy_made=""
  fi
}
missing=()
for tool in munged mungekey slurmctld slurmd sbatch; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing slurm-wlm and munge (missing: ${missing[*]})"
  # The packages would start their daemons with the system's configuration; this check runs
  # its own, so the install may start none (the standard policy-rc.d answer 101: not now).
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
    chmod 755 /usr/sbin/policy-rc.d
    policy_made=1
    trap remove_policy EXIT
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2 || die "apt-get update failed"
  apt-get install -y -qq --no-install-recommends slurm-wlm munge >&2 \
    || die "apt-get install slurm-wlm munge failed"
  remove_policy
  trap - EXIT
  for tool in "${missing[@]}"; do
    command -v "$tool" >/dev/null 2>&1 || die "$tool is still missing after the install"
  done
  say "installed in $((SECONDS - start))s"
fi

# --- The README's blocks --------------------------------------------------------------------
# The first two fenced blocks after the sentence that introduces the job array.
readme_block() {
  awk -v want="$1" '
    /A Slurm job/ { seen = 1 }
    seen && /^```/ { inside = !inside; if (inside) n++; next }
    seen && inside && n == want { print }
  ' "$ROOT/README.md"
}

WORK="$(mktemp -d /tmp/tavlon-slurm.XXXXXX)"
chmod 700 "$WORK"
export SLURM_CONF="$WORK/etc/slurm.conf"
# Every process this check starts carries this mark, the daemons, their job steps and the
# jobs' programs alike, and runs in the temporary folder; the cleanup stops exactly the
# processes that carry the mark or run there.
MARK="TAVLON_SLURM_CHECK=$WORK"
daemons=()
ok=""

marked_pids() {
  local dir pid cwd
  for dir in /proc/[0-9]*; do
    pid="${dir#/proc/}"
    [ "$pid" = "$$" ] && continue
    cwd="$(readlink "$dir/cwd" 2>/dev/null || true)"
    if [ "${cwd#"$WORK"}" != "$cwd" ] || tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "$MARK"; then
      echo "$pid"
    fi
  done
}

show_logs() {
  local f
  for f in "$WORK"/log/*.log "$WORK"/jobs/slurm-*.out; do
    [ -s "$f" ] || continue
    echo "---- ${f#"$WORK"/} (last lines)" >&2
    tail -n 15 "$f" >&2
  done
}

cleanup() {
  local rc=$? pid i
  local -a left
  trap - EXIT INT TERM
  set +e
  cd / # this script's own processes are not the check's
  [ -z "$ok" ] && [ -d "$WORK/log" ] && show_logs
  # Jobs first, while the controller can still end them cleanly.
  if [ ${#daemons[@]} -gt 0 ] && scancel --quiet --user=root >/dev/null 2>&1; then
    for _ in $(seq 1 20); do
      [ -z "$(squeue -h 2>/dev/null)" ] && break
      sleep 0.5
    done
  fi
  for pid in "${daemons[@]}"; do
    kill -TERM "$pid" 2>/dev/null
  done
  for pid in "${daemons[@]}"; do
    for _ in $(seq 1 40); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.25
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  # Job steps outlive slurmd by design: end what is left of them, and wait until every
  # process of the check is gone (one that is ending may still be there for a moment).
  for i in $(seq 1 40); do
    mapfile -t left < <(marked_pids)
    [ ${#left[@]} -eq 0 ] && break
    [ "$i" -eq 4 ] && kill -TERM "${left[@]}" 2>/dev/null
    [ "$i" -eq 24 ] && kill -KILL "${left[@]}" 2>/dev/null
    sleep 0.25
  done
  if [ ${#left[@]} -gt 0 ]; then
    say "FAILED: processes left behind: ${left[*]}"
    rc=1
  fi
  if [ -n "$ok" ] && [ "${SLURM_CHECK_KEEP:-0}" != 1 ]; then
    rm -rf "$WORK"
  else
    say "kept $WORK"
  fi
  if [ "$rc" -eq 0 ]; then
    say "passed in $((SECONDS - start))s"
  else
    say "failed after $((SECONDS - start))s"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$WORK/etc" "$WORK/log" "$WORK/state" "$WORK/spool" "$WORK/munge" "$WORK/jobs"
readme_block 1 >"$WORK/jobs/parts.sh"
readme_block 2 >"$WORK/jobs/submit.sh"
if [ ! -s "$WORK/jobs/parts.sh" ] || [ ! -s "$WORK/jobs/submit.sh" ]; then
  die "README.md has no two code blocks after \"A Slurm job array\""
fi
head -n 1 "$WORK/jobs/parts.sh" | grep -q '^#!' || die "the README's parts.sh has no #! line"
chmod 755 "$WORK/jobs/parts.sh"
# The same command run whole: the tavlon-cli line of parts.sh (continuation lines joined)
# without --part I/K, --json and the redirection into the part's file.
whole="$(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$WORK/jobs/parts.sh" | grep '^ *tavlon-cli ' \
  | sed -E -e 's/  +/ /g' -e 's/ --part +("[^"]*"|[^ ]+)//' -e 's/ --json( |$)/\1/' -e 's/ *>.*$//')"
case "$whole" in
  *"tavlon-cli significance "*) ;;
  *) die "no tavlon-cli significance line in the README's parts.sh" ;;
esac
case "$whole" in
  *--part* | *--json* | *SLURM* | *'>'*) die "cannot make the whole run of: $whole" ;;
esac

# --- Munge ----------------------------------------------------------------------------------
mungekey --create --keyfile="$WORK/munge/munge.key" >/dev/null 2>&1 \
  || die "mungekey could not write $WORK/munge/munge.key"
chmod 600 "$WORK/munge/munge.key"
cd "$WORK"
env "$MARK" munged --foreground --force \
  --key-file="$WORK/munge/munge.key" --socket="$WORK/munge/munge.socket" \
  --pid-file="$WORK/munge/munged.pid" --seed-file="$WORK/munge/munge.seed" \
  --log-file="$WORK/log/munged.log" >"$WORK/log/munged.out" 2>&1 &
daemons+=($!)
for _ in $(seq 1 40); do
  [ -S "$WORK/munge/munge.socket" ] && break
  kill -0 "${daemons[0]}" 2>/dev/null || die "munged stopped at once"
  sleep 0.25
done
[ -S "$WORK/munge/munge.socket" ] || die "munged made no socket in 10 s"
# A credential made and read back through this socket: the cluster will authenticate.
munge --socket="$WORK/munge/munge.socket" -n </dev/null \
  | unmunge --socket="$WORK/munge/munge.socket" >/dev/null \
  || die "munge cannot make and read a credential"

# --- Slurm ----------------------------------------------------------------------------------
NODE="$(hostname -s)"
# Slurm's own ports, or the next free pair when a cluster of this machine already has them.
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
CTLD_PORT=6817
while listening "$CTLD_PORT" || listening $((CTLD_PORT + 1)); do
  CTLD_PORT=$((CTLD_PORT + 2))
  [ "$CTLD_PORT" -lt 6917 ] || die "no two free ports from 6817 to 6917"
done
SLURMD_PORT=$((CTLD_PORT + 1))
# The node as slurmd sees it (CPUs, sockets, cores, memory), so that it is never drained for
# claiming more than it has.
hardware="$(slurmd -C 2>/dev/null | head -n 1 | sed -E 's/^NodeName=[^ ]+ ?//')"
[ -n "$hardware" ] || die "slurmd -C could not read this machine's hardware"
cat >"$SLURM_CONF" <<EOF
ClusterName=tavloncheck
SlurmctldHost=$NODE(127.0.0.1)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$WORK/munge/munge.socket
StateSaveLocation=$WORK/state
SlurmdSpoolDir=$WORK/spool
SlurmctldPidFile=$WORK/state/slurmctld.pid
SlurmdPidFile=$WORK/spool/slurmd.pid
SlurmctldLogFile=$WORK/log/slurmctld.log
SlurmdLogFile=$WORK/log/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
SlurmctldPort=$CTLD_PORT
SlurmdPort=$SLURMD_PORT
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SwitchType=switch/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MinJobAge=600
NodeName=$NODE NodeAddr=127.0.0.1 $hardware State=UNKNOWN
PartitionName=check Nodes=$NODE Default=YES MaxTime=INFINITE State=UP
EOF

# In the foreground (-D) they write their logs to standard error too: kept aside, the log
# files are shown when the check fails.
env "$MARK" slurmctld -D -c -f "$SLURM_CONF" >"$WORK/log/slurmctld.out" 2>&1 &
daemons+=($!)
env "$MARK" slurmd -D -c -f "$SLURM_CONF" -N "$NODE" >"$WORK/log/slurmd.out" 2>&1 &
daemons+=($!)
node_state=""
for _ in $(seq 1 120); do
  for pid in "${daemons[@]}"; do
    kill -0 "$pid" 2>/dev/null || die "a daemon stopped at once (pid $pid)"
  done
  node_state="$(sinfo -h -N -n "$NODE" -o %T 2>/dev/null || true)"
  [ "$node_state" = idle ] && break
  sleep 0.5
done
[ "$node_state" = idle ] || die "the node is not idle after 60 s (state: ${node_state:-none})"
say "cluster up in $((SECONDS - start))s: node $NODE, $(sinfo -h -N -o '%c CPUs')"

# --- The README's jobs ----------------------------------------------------------------------
export PATH="$BIN:$PATH" TAVLON_HOME="$BIN"
cd "$WORK/jobs"
jobs_start=$SECONDS
env "$MARK" bash -e submit.sh >submitted.txt || die "the README's submit lines failed"
cat submitted.txt >&2
# The README's lines print only the merge's job number; every job on this cluster is theirs.
# One line a job, named as its output file is (slurm-JOB_TASK.out; a pending array is one
# line): JOB[_TASK] STATE REASON
job_states() {
  scontrol -o show job 2>/dev/null | awk '{
    id = ""; array = ""; task = ""; state = ""; reason = ""
    for (i = 1; i <= NF; i++) {
      split($i, kv, "=")
      if (kv[1] == "JobId") id = kv[2]
      else if (kv[1] == "ArrayJobId") array = kv[2]
      else if (kv[1] == "ArrayTaskId") task = kv[2]
      else if (kv[1] == "JobState") state = kv[2]
      else if (kv[1] == "Reason") reason = kv[2]
    }
    if (array != "" && task != "") id = array "_" task
    if (id != "") print id " " state " " reason
  }'
}
deadline=$((SECONDS + TIMEOUT))
while :; do
  states="$(job_states)"
  [ -n "$states" ] || die "the controller lists no jobs"
  failed="$(grep -vE ' (COMPLETED|PENDING|RUNNING|CONFIGURING|COMPLETING) ' <<<"$states" || true)"
  if [ -n "$failed" ]; then
    echo "$states" >&2
    die "$(awk '{ printf "%sjob %s %s (slurm-%s.out)", (NR > 1 ? ", " : ""), $1, $2, $1 }' <<<"$failed")"
  fi
  if grep -q 'DependencyNeverSatisfied' <<<"$states"; then
    echo "$states" >&2
    die "the merge waits for a part that did not complete"
  fi
  grep -qvE ' COMPLETED ' <<<"$states" || break
  [ "$SECONDS" -lt "$deadline" ] || {
    echo "$states" >&2
    die "the jobs did not end in ${TIMEOUT}s"
  }
  sleep 1
done
jobs_time=$((SECONDS - jobs_start))
parts=$(find . -maxdepth 1 -name 'part-*.json' | wc -l)
[ -s answer.txt ] || die "the merge wrote no answer.txt"

whole_start=$SECONDS
bash -c "$whole" >whole.txt || die "the whole run failed: $whole"
whole_time=$((SECONDS - whole_start))
if ! cmp -s answer.txt whole.txt; then
  diff answer.txt whole.txt >&2 || true
  die "the merged answer differs from the whole run ($whole)"
fi
say "$parts parts and their merge took ${jobs_time}s on Slurm, the whole run ${whole_time}s" \
  "($whole); the same answer:"
sed 's/^/    /' answer.txt >&2
ok=1
