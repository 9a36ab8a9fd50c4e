# shellcheck shell=bash
# Installing Debian packages. Sourced by ./dev and tools/wine.

say() { printf '==> %s\n' "$*" >&2; }

as_root() {
  if [[ $EUID -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# How long apt-get waits for another process to let go of the package manager: as long as an install
# of everything that ./dev needs can take on a slow line.
package_lock_wait=1200

# Runs apt-get as root. While another process holds one of its locks (another ./dev installing, an
# automatic upgrade), apt-get fails at once; this says so and tries again until it gets through or
# package_lock_wait seconds have passed. Its own option for waiting covers dpkg's locks but not that
# of the lists, and it waits without a word.
apt_get() {
  local errors held='' status deadline=$((SECONDS + package_lock_wait))
  while true; do
    status=0
    # What apt-get has to complain of is read, so that a lock is told from any other failure; its
    # output goes where the caller sends it. In English, so that the complaint can be recognised.
    { errors=$(as_root env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>&1 >&3); } 3>&1 ||
      status=$?
    [[ $status -ne 0 && $errors == *'Could not get lock'* ]] || break
    if ((SECONDS >= deadline)); then
      say "Gave up waiting for the package manager after $package_lock_wait s"
      break
    fi
    if [[ -z $held ]]; then
      held=$(grep -m 1 'Could not get lock' <<<"$errors")
      say "Waiting for another install to finish: ${held#E: }"
    fi
    sleep 2
  done
  [[ -z $errors ]] || printf '%s\n' "$errors" >&2
  return $status
}

# Installs those of the named packages that are missing.
need_packages() {
  local package missing=()
  for package in "$@"; do
    dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null |
      grep -qx installed || missing+=("$package")
  done
  [[ ${#missing[@]} -gt 0 ]] || return 0

  say "Installing ${missing[*]}"
  # dpkg takes no lock to add an architecture, so another install does not stop it.
  if [[ ${missing[*]} == *:i386* ]]; then as_root dpkg --add-architecture i386 || return; fi
  # A source that has nothing to do with us may be down; what matters is whether the install works.
  apt_get update -qq >&2 || true
  apt_get install -qq --yes --no-install-recommends "${missing[@]}" >/dev/null
}
