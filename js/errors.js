// A read that could not be made: bad input, a picture that cannot be loaded,
// memory running out. status names it as the C API does ('invalid argument',
// 'cannot load', 'out of memory', 'too large').
export class ReadError extends Error {
  constructor(status, detail) {
    super(`ecc200: ${status}${detail ? `: ${detail}` : ''}`);
    this.name = 'ReadError';
    this.status = status;
  }
}

export function invalidArgument(detail) {
  return new ReadError('invalid argument', detail);
}
