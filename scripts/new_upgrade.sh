#!/usr/bin/env bash
# Writes a new upgrade definition asset with the defaults of IncrementalUpgradeSO (no icon, an opaque black
# background colour, every number 0) into content/assets, or into the assets folder given, as "Upgrade_";
# when that name is taken, as "Upgrade_ 1", "Upgrade_ 2" and so on. Nothing existing is overwritten.
# Rename the file to the upgrade's name and fill in its values.
#
#   scripts/new_upgrade.sh                 # content/assets/Upgrade_.json
#   scripts/new_upgrade.sh some/assets     # some/assets/Upgrade_.json
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ $# -gt 1 || "${1:-}" == -* ]]; then
    echo "usage: scripts/new_upgrade.sh [ASSETS_FOLDER]" >&2
    exit 2
fi
folder=${1:-"$here/../content/assets"}
if [[ ! -d "$folder" ]]; then
    echo "error: no assets folder at $folder" >&2
    exit 1
fi

name="Upgrade_"
for ((n = 1; ; ++n)); do
    path="$folder/$name.json"
    # noclobber: the file is created only if no one else has it, so a taken name is never written over.
    if (set -C; cat >"$path") 2>/dev/null <<'JSON'; then
{
  "Type": "IncrementalUpgradeSO",
  "Fields": {"Sprite": null, "ImageBackgroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
             "cost_Base": 0, "cost_Multiplier": 0, "MaxLevel": 0}
}
JSON
        echo "$path"
        exit 0
    fi
    if [[ ! -e "$path" ]]; then
        echo "error: cannot write $path" >&2
        exit 1
    fi
    name="Upgrade_ $n"
done
