# Decodes the Data Matrix symbol in a picture file: python3 decode_example.py FILE
import ctypes
import os
import sys

if sys.platform == "win32":
    # Take the ecc200.dll of the Python's width: the 32-bit one for a 32-bit
    # Python (its exports are __stdcall, hence WinDLL), the 64-bit one for a
    # 64-bit Python (one calling convention; WinDLL and CDLL are the same).
    ecc200 = ctypes.WinDLL("ecc200.dll")
    path = sys.argv[1].encode("mbcs")  # paths are in the ANSI code page
else:
    ecc200 = ctypes.CDLL("libecc200.so")
    path = os.fsencode(sys.argv[1])

decode = ecc200.DataMatrixDecodeImageFile
decode.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int), ctypes.c_int]
decode.restype = ctypes.c_int

# No capacity is passed: the buffer must hold the largest message,
# 2 x 1558 bytes. No terminating zero is written.
buffer = ctypes.create_string_buffer(2 * 1558)
length = ctypes.c_int(0)
if decode(path, buffer, ctypes.byref(length), 5000) != 1:  # time limit in ms
    sys.exit("no symbol found in " + sys.argv[1])
message = buffer.raw[:length.value]  # bytes, any value 0..255
print(message.decode("latin-1"))
