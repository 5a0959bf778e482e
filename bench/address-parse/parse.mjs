// Reads one JSON string literal per line on stdin, writes one JSON object per line on stdout with
// the keys of Parvel's address batch (name, mobile, phone, province, city, district, detail,
// postcode). Then parses the whole set again for at least one second and prints texts per second
// on stderr as {"textsPerSecond": N}.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const AddressParse = require('address-parse').default ?? require('address-parse');

const texts = readFileSync(0, 'utf8').split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));

const parse = (text) => {
  // With `true` every parsing method runs and the most credible result comes first.
  const [r = {}] = AddressParse.parse(text, true);
  return {
    name: r.name ?? '',
    mobile: r.mobile ?? '',
    phone: r.phone ?? '',
    province: r.province ?? '',
    city: r.city ?? '',
    district: r.area ?? '',
    detail: r.details ?? '',
    postcode: r.zip_code ?? '',
  };
};

for (const text of texts) process.stdout.write(JSON.stringify(parse(text)) + '\n');

let count = 0;
const start = process.hrtime.bigint();
let seconds = 0;
while (seconds < 1 && texts.length > 0) {
  for (const text of texts) parse(text);
  count += texts.length;
  seconds = Number(process.hrtime.bigint() - start) / 1e9;
}
process.stderr.write(JSON.stringify({ textsPerSecond: seconds > 0 ? Math.round(count / seconds) : 0 }) + '\n');
