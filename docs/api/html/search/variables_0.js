var searchData=
[
  ['analogchannel_0',['analogChannel',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a0b07e27461f3e1e15ae310782e8f7c45',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['analogchannel1_1',['analogChannel1',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a228d1d4f20d576eeef5d9e91efd23322',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['analogchannel2_2',['analogChannel2',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#adce0fb8ad00c68506ef20a0038c4d191',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['analogparam_3',['analogParam',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a1122bcafe62c9678ab6c24fa36932a58',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['axisid1_4',['axisID1',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#ac712e2d6cd9ba22be0952cbf61c810d7',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['axisid2_5',['axisID2',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a3758c5e50a5ff88fc6ca27ed493251c5',1,'Orvane::Motion::Profile::ProfileParameter']]],
  ['axisid3_6',['axisID3',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html#a89bed9ec131cc83bf77abbbe783727d7',1,'Orvane::Motion::Profile::ProfileParameter']]]
];
