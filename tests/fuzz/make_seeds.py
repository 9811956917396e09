#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/<target>/).

Seeds are small and look like what real devices and packages give. The package verifier's seeds
are cut from a generated package: pass its path (zz-fhxgen writes one) as the only argument to
rewrite them as well; without it only the other corpora are written.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = b"\n\x1e"


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def device_id(mfg, mdl, sn, state=0, extra=b""):
    s = b"0123456789ABCDEF" + b"%02X" % state + b"00"
    return b"MFG:" + mfg + b";CMD:PCL3GUI,PJL;MDL:" + mdl + b";CLS:PRINTER;SN:" + sn + b";S:" + s + b";" + extra


normal = device_id(b"NOL", b"PKR6600u", b"VP000001")
flash = device_id(b"ZR", b"reflash", b"VP000001")
busy = device_id(b"NOL", b"PKR6600u", b"VP000002", state=2)

# --- device id: control byte, then replies -------------------------------------------------------
write("device_id", "one_printer", bytes([1]) + normal)
write("device_id", "two_printers_one_busy", bytes([2]) + normal + SEP + busy + SEP + normal)
write("device_id", "flash_mode", bytes([1]) + flash + SEP + flash)
write("device_id", "three_and_a_stranger",
      bytes([3]) + normal + SEP + device_id(b"ACME", b"Jet 9", b"X1") + SEP + flash + SEP + normal + SEP + busy)
write("device_id", "sn_inside_model", bytes([1]) + b"MFG:NOL;MDL:XSN:evil;SN:42;S:0123456789ABCDEF0300;")
write("device_id", "embedded_nul", bytes([1]) + b"MFG:NOL;MDL:PKR6600u\0;SN:hidden;")
write("device_id", "markup", bytes([1]) + b"MFG:<b>NOL</b>;MDL:<img src=x>;SN:<a href=\"x\">42</a>;S:000;")
write("device_id", "no_mfg_ends_in_sn", bytes([2]) + b"MDL:PKR6600u;SN:1;" + SEP + b"MFG:NOL;SN:")
write("device_id", "long_fields", bytes([1]) + b"MFG:" + b"N" * 200 + b";MDL:" + b"M" * 200 + b";SN:" + b"9" * 150 + b";")
write("device_id", "changing_id", bytes([0x20 | 1]) + normal + SEP + busy + SEP + b"garbage")
write("device_id", "long_paths_and_failures", bytes([0x08 | 4]) + normal + SEP + SEP + b"\x01\x7f\xff" + SEP + normal)
write("device_id", "listing_fails", bytes([0x10 | 2]) + normal + SEP + normal)
write("device_id", "state_signs", bytes([0]) + b"MFG:A;S:0123456789ABCDEF-F;" + SEP + b"MFG:A;S:0123456789ABCDEF 0x;")

# --- package name check: size (LE16), flags, UTF-16LE product, 0, file name ----------------------
def name_check(size, flags, product, file):
    return struct.pack("<HB", size + 2, flags) + product.encode("utf-16-le") + b"\0\0" + file.encode("utf-16-le")


fhx = "io_pelkin_dist_pp1_023.2627B_nonassert_appsigned_lbi_rootfs_secure_signed.fhx"
write("flash_file_check", "this_build", name_check(256, 0, "NOL PKR6600u", fhx))
write("flash_file_check", "tiny_buffer", name_check(5, 0, "NOL PKR6600u", fhx))
write("flash_file_check", "old_colormap", name_check(64, 0, "QUENLOTT NMC7300",
                                                     fhx.replace("_023.", "_017.")))
write("flash_file_check", "two_prefixes", name_check(32, 0, "MORVANE 410q",
                                                     "io_pelkin_dist_pp1_020.77A_secure_signed.fhx"))
write("flash_file_check", "mismatch", name_check(256, 0, "YAVGroup Tn3400", fhx))
write("flash_file_check", "unsigned", name_check(256, 0, "NOL PKR6600u", fhx.replace("secure_signed", "dev")))
write("flash_file_check", "no_names", name_check(256, 3, "", ""))
write("flash_file_check", "surrogates", name_check(28, 0, "NOL PKR6600u",
                                                   "io_pelkin_dist_pp1_023.\U0001F5A8\U0001F5A8\U0001F5A8\U0001F5A8\U0001F5A8_secure_signed.fhx"))
write("flash_file_check", "prefix_at_end", name_check(8, 4, "NOL PKR6600u", "x.fhx secure_signed io_pelkin_dist_pp1_017."))

# --- command frame: buffer size (LE16), id, separator, command -----------------------------------
def frame(size, id_text, command):
    return struct.pack("<H", size) + id_text + SEP + command


write("command_frame", "srec_download", frame(256, normal, b"udw.srec_download;"))
write("command_frame", "set_flash_mode", frame(256, normal, b"ds2.set 79744, 1;"))
write("command_frame", "manufacturing_mode", frame(76, device_id(b"NOL", b"PKR6600u", b"1", 3), b"udw.srec_download;"))
write("command_frame", "busy_printer", frame(256, busy, b"udw.srec_download;"))
write("command_frame", "longest_command", frame(256, normal, b"x" * 197 + b";"))
write("command_frame", "too_long", frame(256, normal, b"x" * 199))
write("command_frame", "no_state", frame(75, b"MFG:NOL;MDL:PKR6600u;SN:1;", b"ds2.set 79744, 1;"))

# --- package verifier: a miniature package cut from a generated one ------------------------------
if len(sys.argv) > 1:
    pkg = open(sys.argv[1], "rb").read()
    lines = pkg[:187820].split(b"\n")
    text = b"\n".join(lines[:10]) + b"\n"  # 7 SA lines, S0, two S3 lines
    s7 = lines[-2] + b"\n"
    f_at, p1_at, b1_at = 187820, 187830, 187840
    p2_at = b1_at + 8313379
    b2_at = p2_at + 10
    block1 = pkg[b1_at:b1_at + 12 + 47 * 4] + pkg[p2_at - 7:p2_at]
    block2 = pkg[b2_at:b2_at + 45 + 247 * 10] + pkg[-7:]
    mini = text + s7 + pkg[f_at:b1_at] + block1 + pkg[p2_at:b2_at] + block2
    write("package_verifier", "miniature_package", mini)
    write("package_verifier", "text_records", pkg[:2048])
    write("package_verifier", "text_then_short_lines", text + s7 + pkg[f_at:b1_at] + pkg[p2_at:b2_at])
    write("package_verifier", "block2_start", text + s7 + pkg[f_at:b1_at] + pkg[p2_at - 7:p2_at] + pkg[p2_at:b2_at] + block2)
    write("package_verifier", "crlf_lines", pkg[:600].replace(b"\n", b"\r\n"))
