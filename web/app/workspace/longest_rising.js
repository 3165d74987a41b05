// The positions of a longest strictly rising run of numbers (not necessarily next to each other): the
// items that can stay while the others move to put all of them in order.
export function longestRisingRun(values) {
  const tails = [];
  const before = new Array(values.length);
  values.forEach((value, n) => {
    let low = 0;
    let high = tails.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (values[tails[mid]] < value) low = mid + 1;
      else high = mid;
    }
    before[n] = low > 0 ? tails[low - 1] : -1;
    tails[low] = n;
  });
  const kept = new Set();
  for (let n = tails.at(-1) ?? -1; n >= 0; n = before[n]) kept.add(n);
  return kept;
}
