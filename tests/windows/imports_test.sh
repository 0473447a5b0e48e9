#!/bin/bash
# The executable runs on a plain Windows: a 64-bit console program that imports only
# DLLs of the system itself, none of the compiler's runtime (libstdc++, libgcc,
# libwinpthread). imports_test.sh OBJDUMP PROGRAM.exe
set -u
objdump=$1
program=$2
headers=$("$objdump" -p "$program") || exit 1
failed=0
grep -q 'file format pei-x86-64' <<< "$headers" ||
  { echo "$program is not a 64-bit Windows executable"; failed=1; }
grep -qE '^Subsystem[[:space:]]+0*3[[:space:]]' <<< "$headers" ||
  { echo "$program is not a console program (subsystem 3)"; failed=1; }
mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$headers")
[ ${#dlls[@]} -gt 0 ] || { echo "no imported DLLs found in the headers"; failed=1; }
for dll in "${dlls[@]}"; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | api-ms-win-crt-*.dll | user32.dll | advapi32.dll | ntdll.dll | \
      ws2_32.dll | shell32.dll) ;;
    *) echo "imports $dll, which a plain Windows does not have"; failed=1 ;;
  esac
done
echo "imports: ${dlls[*]}"
exit $failed
