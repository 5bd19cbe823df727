"""Calls the ecc200 shared library from Python through ctypes, as a user would.

ECC200_SHARED names the library (libecc200.so, or ecc200.dll on Windows),
ECC200_SAMPLE a 24-bit BMP picture of one symbol and ECC200_SAMPLE_MESSAGE
the message it holds.
"""
import ctypes
import os
import sys
import tempfile
import unittest

# No capacity is passed to a decode call: the buffer must hold the largest
# message, two bytes per data codeword of a 144x144 symbol.
MAX_MESSAGE = 2 * 1558


def load_library(path):
    # The exports use the Windows API calling convention on Windows.
    if sys.platform == "win32":
        library = ctypes.WinDLL(path)
    else:
        library = ctypes.CDLL(path)
    library.DataMatrixDecodeImageFile.argtypes = [
        ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int), ctypes.c_int]
    library.DataMatrixDecodeImageFile.restype = ctypes.c_int
    library.DataMatrixDecodeBitmapFile.argtypes = [
        ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int), ctypes.c_int,
        ctypes.c_int]
    library.DataMatrixDecodeBitmapFile.restype = ctypes.c_int
    library.GetFixedError.argtypes = []
    library.GetFixedError.restype = ctypes.c_int
    return library


class DecodeThroughCtypes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.library = load_library(os.environ["ECC200_SHARED"])
        cls.sample = os.environ["ECC200_SAMPLE"].encode()
        cls.message = os.environ["ECC200_SAMPLE_MESSAGE"].encode()

    def fresh_buffer(self):
        # Filled with a marker so that untouched bytes can be told apart.
        return ctypes.create_string_buffer(b"\xaa" * MAX_MESSAGE, MAX_MESSAGE)

    def test_picture_decoder_reads_the_sample(self):
        buffer = self.fresh_buffer()
        length = ctypes.c_int(-1)
        ok = self.library.DataMatrixDecodeImageFile(self.sample, buffer, ctypes.byref(length), 5000)
        self.assertEqual(ok, 1)
        self.assertEqual(buffer.raw[:length.value], self.message)

    def test_bmp_reader_writes_exactly_the_message_bytes(self):
        for threshold in (0, 128):
            with self.subTest(threshold=threshold):
                buffer = self.fresh_buffer()
                length = ctypes.c_int(-1)
                ok = self.library.DataMatrixDecodeBitmapFile(
                    self.sample, buffer, ctypes.byref(length), threshold, 5000)
                self.assertEqual(ok, 1)
                self.assertEqual(length.value, len(self.message))
                self.assertEqual(buffer.raw[:length.value], self.message)
                # No terminating zero: the rest of the buffer is as it was.
                self.assertEqual(buffer.raw[length.value:], b"\xaa" * (MAX_MESSAGE - length.value))

    def test_failure_leaves_buffer_and_length_alone(self):
        with tempfile.TemporaryDirectory() as directory:
            missing = os.path.join(directory, "missing.png").encode()
            buffer = self.fresh_buffer()
            length = ctypes.c_int(-7)
            ok = self.library.DataMatrixDecodeImageFile(missing, buffer, ctypes.byref(length), 1000)
            self.assertEqual(ok, 0)
            self.assertEqual(length.value, -7)
            self.assertEqual(buffer.raw, b"\xaa" * MAX_MESSAGE)

    def test_fixed_error_count_stays_zero(self):
        buffer = self.fresh_buffer()
        length = ctypes.c_int(0)
        self.library.DataMatrixDecodeImageFile(self.sample, buffer, ctypes.byref(length), 5000)
        self.assertEqual(self.library.GetFixedError(), 0)


if __name__ == "__main__":
    unittest.main()
